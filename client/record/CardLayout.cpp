#include "CardLayout.h"

#include "DatePicker.h"
#include "frmManRecord.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <RecordGrid.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace EmployeeRecord;
using namespace CardLayout;

void CardLayout::addPairs(QGridLayout *grid, const QList<QPair<QString, QWidget *>> &pairs, int perRow)
{
    int i = 0;
    for (const auto &[label, w] : pairs) {
        const int row = i / perRow;
        const int col = (i % perRow) * 2;
        auto *l = new QLabel(label);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, col);
        grid->addWidget(w, row, col + 1);
        ++i;
    }
    for (int c = 0; c < perRow; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
}


// --- Controls --------------------------------------------------------------

QLineEdit *frmManRecord::lineEdit(const QString &name, const QString &tip)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    if (!tip.isEmpty())
        e->setToolTip(tip);
    m_controls.insert(name, e);
    return e;
}

QComboBox *frmManRecord::combo(const QString &name, const QStringList &items, bool editable)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->setEditable(editable);
    c->addItems(items);
    c->setCurrentIndex(-1);
    if (editable)
        c->setEditText(QString());
    m_controls.insert(name, c);
    return c;
}

DatePicker *frmManRecord::picker(const QString &name)
{
    auto *d = new DatePicker(this);
    d->setObjectName(name);
    m_controls.insert(name, d);
    return d;
}

FlexGrid *frmManRecord::makeGrid(const QString &name)
{
    auto *g = new FlexGrid(this);
    g->setObjectName(name);
    m_controls.insert(name, g);
    return g;
}

FlexGrid *frmManRecord::makeListGrid(const QString &name, std::function<void()> onRowClick)
{
    FlexGrid *g = makeGrid(name);
    connect(g, &FlexGrid::clicked, this, [onRowClick](int row, int) {
        if (row > 0)
            onRowClick();
    });
    return g;
}

QPushButton *frmManRecord::button(const QString &name, const QString &caption, const QString &tip,
                                  std::function<void()> handler)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    connect(b, &QPushButton::clicked, this, [handler] { handler(); });
    m_controls.insert(name, b);
    return b;
}

FlexGrid *frmManRecord::grid(const QString &name) const
{
    return qobject_cast<FlexGrid *>(control(name));
}

QString frmManRecord::inputText(const QString &name) const
{
    if (name == u"Luru")
        return ctl<QLineEdit>(name)->text();
    QWidget *w = control(name);
    if (auto *d = qobject_cast<DatePicker *>(w))
        return d->text();
    if (auto *t = qobject_cast<QTimeEdit *>(w))
        return t->time().toString(u"HH:mm:ss"_qs);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return {};
}

void frmManRecord::setInputText(const QString &name, const QString &text)
{
    QWidget *w = control(name);
    if (auto *d = qobject_cast<DatePicker *>(w)) {
        d->setText(text);
    } else if (auto *t = qobject_cast<QTimeEdit *>(w)) {
        const QTime tm = QTime::fromString(text, u"HH:mm:ss"_qs);
        if (tm.isValid())
            t->setTime(tm);
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable()) {
            const int i = c->findText(text);
            c->setCurrentIndex(i);
            c->setEditText(text);
        } else {
            c->setCurrentIndex(c->findText(text));
        }
    }
}


// --- Panels ------------------------------------------------------------------

QWidget *frmManRecord::makeInput(const Input &input)
{
    if (input.name.isEmpty())
        return new QWidget(this);
    if (QWidget *made = control(input.name))
        return made;
    switch (input.kind) {
    case Kind::Combo:
        return combo(input.name, input.items);
    case Kind::Date: {
        DatePicker *d = picker(input.name);
        GuardTypedDates(d, input.label);
        return d;
    }
    case Kind::Line:
        break;
    }
    return lineEdit(input.name);
}

void frmManRecord::addInputs(QGridLayout *grid, const Frame &frame)
{
    for (const QString &name : frame.madeFirst)
        for (const Input &input : frame.inputs)
            if (input.name == name)
                makeInput(input);
    QList<QPair<QString, QWidget *>> pairs;
    for (const Input &input : frame.inputs)
        pairs.append({input.label, makeInput(input)});
    addPairs(grid, pairs, frame.perRow);
}

QGroupBox *frmManRecord::makeFrame(const Frame &frame, QWidget *page)
{
    auto *box = new QGroupBox(frame.title, page);
    addInputs(new QGridLayout(box), frame);
    return box;
}

QWidget *frmManRecord::makeFieldBox(const Input &input)
{
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(input.label));
    h->addWidget(makeInput(input));
    h->addStretch();
    return box;
}

QHBoxLayout *frmManRecord::makeButtonRow(const QList<Button> &buttons, QWidget *extra)
{
    auto *row = new QHBoxLayout;
    if (extra)
        row->addWidget(extra);
    row->addStretch();
    for (const Button &b : buttons)
        row->addWidget(button(b.name, b.caption, b.tip, b.handler));
    return row;
}

QWidget *frmManRecord::makeListTab(const QString &gridName, std::function<void()> onRowClick,
                                   const QList<Frame> &frames, const QList<Button> &buttons, QWidget *extra)
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    v->addWidget(makeListGrid(gridName, std::move(onRowClick)), 1);
    for (const Frame &frame : frames)
        v->addWidget(makeFrame(frame, page));
    v->addLayout(makeButtonRow(buttons, extra));
    return page;
}

// --- List rows ---------------------------------------------------------------

bool frmManRecord::hasEntries(const FlexGrid &g) const
{
    return g.Rows() > 1;
}

void frmManRecord::writePanelRow(FlexGrid &g, int row, const QStringList &inputs)
{
    for (int c = 0; c < inputs.size(); ++c)
        g.setTextMatrix(row, c + 1, inputText(inputs[c]));
}

void frmManRecord::appendPanelRow(FlexGrid &g, const QStringList &inputs)
{
    const int row = g.Rows();
    g.setRows(row + 1);
    g.setTextMatrix(row, 0, EntryName(row));
    writePanelRow(g, row, inputs);
    g.setRow(row);
}

void frmManRecord::copyRowToInputs(FlexGrid &g, int row, const QStringList &inputs, const QStringList &skip)
{
    for (int c = 0; c < inputs.size(); ++c)
        if (inputs[c] != u"Luru" && !skip.contains(inputs[c]))
            setInputText(inputs[c], g.TextMatrix(row, c + 1));
}

void frmManRecord::removeMovingRow(FlexGrid &g, int row)
{
    DeleteGridRow(g, row, -1);
}

