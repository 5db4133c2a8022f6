// The sheet's summary cells: the welfare, work-history and material rows
// they mirror, and their rules.
#include "frmYgEdit.h"
#include "frmYgEditParts.h"

#include <CalcSub.h>
#include <Clock.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <RecordFields.h>
#include <RecordGrid.h>

#include <QLineEdit>

#include <cmath>

using namespace SheetRecord;
using namespace YgEditParts;

namespace {

// The fields of the material rows the sheet cells Wzpb mirror.
enum class MaterialRow { Named, Handset, Pager };
struct WzpbBinding
{
    MaterialRow row;
    const char16_t *header;
};
const WzpbBinding kWzpb[14] = {
    {MaterialRow::Named, u"物资品种"},   {MaterialRow::Named, u"领用日期"},   {MaterialRow::Named, u"领用说明"},
    {MaterialRow::Named, u"数量"},       {MaterialRow::Named, u"单价"},       {MaterialRow::Named, u"合计金额"},
    {MaterialRow::Handset, u"领用说明"}, {MaterialRow::Handset, u"领用日期"}, {MaterialRow::Handset, u"号码型号"},
    {MaterialRow::Pager, u"领用说明"},   {MaterialRow::Pager, u"领用日期"},   {MaterialRow::Pager, u"号码型号"},
    {MaterialRow::Handset, u"数量"},     {MaterialRow::Pager, u"数量"},
};
const char16_t *const kGzddHeaders[6] = {u"工作部门", u"当时职务", u"工作开始", u"调入部门", u"调入岗位", u"经历说明"};
const char16_t *const kFldyHeaders[6] = {u"工资基数", u"单位负担", u"个人负担", u"合计金额", u"经办人", u"办理日期"};
const char16_t *const kInsuranceKinds[3] = {u"养老保险", u"失业保险", u"医疗保险"};

} // namespace

// ---------------------------------------------------------------------------
// Sheet summary cells

QString frmYgEdit::cell(const FlexGrid &g, int row, const QString &header) const
{
    return g.TextMatrix(row, FindColumn(g, header));
}

void frmYgEdit::setCell(FlexGrid &g, int row, const QString &header, const QString &text)
{
    const int col = FindColumn(g, header);
    if (row >= 1 && row < g.Rows() && col >= 0)
        g.setTextMatrix(row, col, text);
}

int frmYgEdit::welfareRow(int kind) const
{
    const FlexGrid &g = *grid(QStringLiteral("Flqd"));
    int found = -1;
    for (int r = 1; r < g.Rows(); ++r)
        if (cell(g, r, QStringLiteral("福利种类")) == QString::fromUtf16(kInsuranceKinds[kind]))
            found = r;
    return found;
}

int frmYgEdit::materialRow(const QString &kind) const
{
    const FlexGrid &g = *grid(QStringLiteral("WzQd"));
    int found = -1;
    for (int r = 1; r < g.Rows(); ++r)
        if (cell(g, r, QStringLiteral("物资品种")) == kind)
            found = r;
    return found;
}

int frmYgEdit::namedMaterialRow() const
{
    const int r = materialRow(m_wzpb[0]->text());
    if (r > 0)
        return r;
    const FlexGrid &g = *grid(QStringLiteral("WzQd"));
    return g.Rows() > 1 ? g.Rows() - 1 : -1;
}

void frmYgEdit::LoadFldyCells()
{
    const FlexGrid &g = *grid(QStringLiteral("Flqd"));
    for (int kind = 0; kind < 3; ++kind) {
        if (welfareRow(kind) < 0)
            continue;
        for (int f = 0; f < 6; ++f) {
            // The row is looked up again for each field: the earlier settings
            // have written derived amounts into it.
            const int row = welfareRow(kind);
            m_fldy[6 * kind + f]->setText(cell(g, row, QString::fromUtf16(kFldyHeaders[f])));
        }
    }
}

void frmYgEdit::Fldy_Change(int i)
{
    const auto set = [this](int c, double v) { m_fldy[c]->setText(Fixed2(v)); };
    if (i == 0) {
        const double base = Value(m_fldy[0]->text());
        set(1, base * 0.2);
        set(2, base * 0.08);
        set(3, base * 0.28);
    } else if (i == 6) {
        const double base = Value(m_fldy[6]->text());
        set(7, base * 0.02);
        set(8, base * 0.01);
        set(9, base * 0.03);
    } else if (i == 13 || i == 14) {
        set(15, Value(m_fldy[13]->text()) + Value(m_fldy[14]->text()));
    }
    const int row = welfareRow(i / 6);
    if (row > 0)
        setCell(*grid(QStringLiteral("Flqd")), row, QString::fromUtf16(kFldyHeaders[i % 6]), m_fldy[i]->text());
}

void frmYgEdit::Fldy_GotFocus(int i)
{
    switch (i % 6) {
    case 3:
        m_fldy[i]->setText(Fixed2(Value(m_fldy[i - 2]->text()) + Value(m_fldy[i - 1]->text())));
        break;
    case 4:
        if (m_fldy[i]->text().isEmpty())
            m_fldy[i]->setText(edit(QStringLiteral("Luru"))->text());
        break;
    case 5:
        if (m_fldy[i]->text().isEmpty())
            m_fldy[i]->setText(Clock::today().toString(kDateFormat));
        break;
    default:
        break;
    }
}

void frmYgEdit::Fldy_LostFocus(int i)
{
    const bool evaluated = (i >= 0 && i <= 3) || (i >= 6 && i <= 9) || (i >= 12 && i <= 14);
    if (!evaluated)
        return;
    // A text that is no amount stays as typed, for the save to refuse by its
    // name: a 0.00 in its place would be stored as if the operator had
    // entered it.
    qint64 cents = 0;
    if (!BookableAmount(m_fldy[i]->text(), cents))
        return;
    QString text = QStringLiteral("0.00");
    try {
        text = CurrencyText(EvalExpression(m_fldy[i]->text()));
    } catch (const std::exception &) {
    }
    m_fldy[i]->setText(text);
}

QList<frmYgEdit::StoredCell> frmYgEdit::storedValueCells() const
{
    QList<StoredCell> cells;
    for (int kind = 0; kind < 3; ++kind) {
        // Without its row a kind's cells are stored nowhere.
        if (welfareRow(kind) < 0)
            continue;
        for (int f : {0, 1, 2, 3, 5})
            cells.append({m_fldy[6 * kind + f],
                          QString::fromUtf16(kInsuranceKinds[kind]) + QString::fromUtf16(kFldyHeaders[f]), f == 5});
    }
    if (grid(QStringLiteral("Gzjl"))->Rows() > 1)
        cells.append({m_gzdd[2], QStringLiteral("调入日期"), true});
    for (int i : {1, 3, 4, 5, 7, 10, 12, 13}) {
        const QString row = kWzpb[i].row == MaterialRow::Handset ? QStringLiteral("手机")
                            : kWzpb[i].row == MaterialRow::Pager ? QStringLiteral("小灵通")
                                                                 : QString();
        const QString header = QString::fromUtf16(kWzpb[i].header);
        cells.append({m_wzpb[i], row + header, header == u"领用日期"});
    }
    return cells;
}

void frmYgEdit::LoadGzddCells()
{
    const FlexGrid &g = *grid(QStringLiteral("Gzjl"));
    if (g.Rows() < 2)
        return;
    const int last = g.Rows() - 1;
    for (int i = 0; i < 6; ++i)
        m_gzdd[i]->setText(cell(g, last, QString::fromUtf16(kGzddHeaders[i])));
}

void frmYgEdit::Gzdd_Change(int i)
{
    FlexGrid &g = *grid(QStringLiteral("Gzjl"));
    if (g.Rows() < 2)
        return;
    setCell(g, g.Rows() - 1, QString::fromUtf16(kGzddHeaders[i]), m_gzdd[i]->text());
}

void frmYgEdit::Gzdd_GotFocus(int i)
{
    if (i == 2 && m_gzdd[2]->text().isEmpty())
        m_gzdd[2]->setText(Clock::today().toString(kDateFormat));
}

void frmYgEdit::LoadWzpbCells()
{
    const FlexGrid &g = *grid(QStringLiteral("WzQd"));
    const int handset = materialRow(QStringLiteral("手机领用"));
    const int pager = materialRow(QStringLiteral("小灵通领用"));
    const int named = namedMaterialRow();
    m_loadingCells = true;
    const auto load = [&](int row, std::initializer_list<int> cells) {
        if (row < 1)
            return;
        for (int i : cells)
            m_wzpb[i]->setText(cell(g, row, QString::fromUtf16(kWzpb[i].header)));
    };
    load(handset, {6, 7, 8, 12});
    load(pager, {9, 10, 11, 13});
    load(named, {0, 1, 2, 3, 4, 5});
    m_loadingCells = false;
}

void frmYgEdit::Wzpb_Change(int i)
{
    // Cells filled from the grid write nothing back: the fixed rows inserted
    // here would shift the rows the next cells are read from.
    if (m_loadingCells)
        return;
    if (i == 0 && !m_loadingCells && m_wzpb[0]->hasFocus()) {
        m_wzpb0Typed = m_wzpb[0]->text();
        return;
    }
    FlexGrid &g = *grid(QStringLiteral("WzQd"));
    const int kindCol = FindColumn(g, QStringLiteral("物资品种"));
    const auto insertKind = [&](int at, const QString &kind) {
        if (materialRow(kind) > 0)
            return;
        g.setRows(g.Rows() + 1);
        for (int r = g.Rows() - 1; r > at; --r)
            for (int c = 0; c < g.Cols(); ++c)
                g.setTextMatrix(r, c, g.TextMatrix(r - 1, c));
        for (int c = 0; c < g.Cols(); ++c)
            g.setTextMatrix(at, c, QString());
        g.setTextMatrix(at, kindCol, kind);
    };
    insertKind(1, QStringLiteral("手机领用"));
    insertKind(2, QStringLiteral("小灵通领用"));

    int row = -1;
    switch (kWzpb[i].row) {
    case MaterialRow::Handset:
        row = materialRow(QStringLiteral("手机领用"));
        break;
    case MaterialRow::Pager:
        row = materialRow(QStringLiteral("小灵通领用"));
        break;
    case MaterialRow::Named:
        row = materialRow(m_wzpb[0]->text());
        if (row < 0) {
            if (g.TextMatrix(g.Rows() - 1, kindCol).isEmpty() && g.Rows() > 1) {
                row = g.Rows() - 1;
            } else {
                g.setRows(g.Rows() + 1);
                row = g.Rows() - 1;
                g.setTextMatrix(row, 0, EntryName(row));
            }
        }
        break;
    }
    setCell(g, row, QString::fromUtf16(kWzpb[i].header), m_wzpb[i]->text());
    // The amount follows quantity and price, as the issue panel computes it;
    // an amount left from the old quantity would be stored beside the new.
    if (kWzpb[i].row == MaterialRow::Named && (i == 3 || i == 4) && row >= 1)
        m_wzpb[5]->setText(Fixed2(Value(cell(g, row, QStringLiteral("数量"))) * Value(cell(g, row, QStringLiteral("单价")))));
}

void frmYgEdit::Wzpb_GotFocus(int i)
{
    if ((i == 1 || i == 7 || i == 10) && m_wzpb[i]->text().isEmpty())
        m_wzpb[i]->setText(Clock::today().toString(kDateFormat));
    if (i == 5 && m_wzpb[5]->text().isEmpty())
        m_wzpb[5]->setText(Fixed2(Value(m_wzpb[4]->text()) * Value(m_wzpb[3]->text())));
}
