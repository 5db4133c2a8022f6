#include "ConditionPanel.h"

#include "CommonSub.h"
#include "FlexGrid.h"
#include "Prompt.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace {

const QStringList kHeader = {QStringLiteral("关系"), QStringLiteral("对象"), QStringLiteral("条件"),
                             QStringLiteral("目标")};

QPushButton *pictureButton(QStyle::StandardPixmap pixmap, QWidget *window)
{
    auto *b = new QPushButton(window);
    b->setIcon(window->style()->standardIcon(pixmap));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(34, 34);
    return b;
}

bool isEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (isEnabled() && rect().contains(event->position().toPoint()))
        emit clicked();
}

void FocusNext(QWidget *from)
{
    if (QWidget *w = from->nextInFocusChain())
        w->setFocus(Qt::TabFocusReason);
}

ConditionPanel::ConditionPanel(QWidget *window, const QString &relationAfterAdd, bool headerAlwaysFixed)
    : QObject(window)
    , m_window(window)
    , m_relationAfterAdd(relationAfterAdd)
    , m_headerAlwaysFixed(headerAlwaysFixed)
    , m_Rlt(new QComboBox(window))
    , m_Fld(new QComboBox(window))
    , m_Cnd(new QComboBox(window))
    , m_Vl(new QComboBox(window))
    , m_CondGrd(new FlexGrid(window))
    , m_Add_cmd(pictureButton(QStyle::SP_FileDialogNewFolder, window))
    , m_Add_lb(new ClickLabel(QStringLiteral("增加条件"), window))
    , m_Clear_cmd(pictureButton(QStyle::SP_DialogResetButton, window))
    , m_Clear_lb(new ClickLabel(QStringLiteral("清空条件"), window))
    , m_Search_cmd(pictureButton(QStyle::SP_FileDialogContentsView, window))
    , m_Search_lb(new ClickLabel(QStringLiteral("开始查询"), window))
{
    m_Rlt->setObjectName(QStringLiteral("Rlt"));
    m_Fld->setObjectName(QStringLiteral("Fld"));
    m_Cnd->setObjectName(QStringLiteral("Cnd"));
    m_Vl->setObjectName(QStringLiteral("Vl"));
    m_CondGrd->setObjectName(QStringLiteral("CondGrd"));
    m_Add_cmd->setObjectName(QStringLiteral("Add_cmd"));
    m_Clear_cmd->setObjectName(QStringLiteral("Clear_cmd"));
    m_Search_cmd->setObjectName(QStringLiteral("Search_cmd"));

    m_Rlt->addItems({QStringLiteral("并且"), QStringLiteral("或者")});
    m_Cnd->addItems(RelationWords());
    m_Vl->setEditable(true);
    m_Vl->setInsertPolicy(QComboBox::NoInsert);
    for (QComboBox *box : {m_Rlt, m_Fld, m_Cnd, m_Vl}) {
        box->installEventFilter(this);
        box->setMaxVisibleItems(16);
    }
    m_Vl->lineEdit()->installEventFilter(this);

    const QString addTip = QStringLiteral("将选泽搭配好的组合条件添加到条件清单中。双击条件清单就会删除指定的条件。");
    const QString clearTip = QStringLiteral("清空条件清单中的所有条件。");
    const QString searchTip = QStringLiteral("按照快速查询条件或组合查询条件开始执行查询。");
    m_Add_cmd->setToolTip(addTip);
    m_Add_lb->setToolTip(addTip);
    m_Clear_cmd->setToolTip(clearTip);
    m_Clear_lb->setToolTip(clearTip);
    m_Search_cmd->setToolTip(searchTip);
    m_Search_lb->setToolTip(searchTip);

    m_CondGrd->setFixedCols(0);
    m_CondGrd->setCols(kHeader.size());
    reset();
}

int ConditionPanel::conditionCount() const
{
    return m_CondGrd->Rows() - 1;
}

QList<QueryConditionRow> ConditionPanel::conditions() const
{
    QList<QueryConditionRow> out;
    for (int r = 1; r < m_CondGrd->Rows(); ++r)
        out.append({m_CondGrd->TextMatrix(r, 0), m_CondGrd->TextMatrix(r, 1), m_CondGrd->TextMatrix(r, 2),
                    m_CondGrd->TextMatrix(r, 3)});
    return out;
}

QString ConditionPanel::conditionText() const
{
    return conditionCount() > 0 ? ConditionSetText(conditions(), m_fldTag) : QString();
}

bool ConditionPanel::entryComplete() const
{
    const QString cnd = m_Cnd->currentText();
    if (m_Fld->currentText().isEmpty() || cnd.isEmpty())
        return false;
    return WordNeedsNoTarget(cnd) || !m_Vl->currentText().isEmpty();
}

void ConditionPanel::addCondition()
{
    if (!entryComplete() || !ConditionNameIsSafe(m_Fld->currentText()))
        return;
    bool normalised = false;
    const QString typed = m_Vl->currentText();
    const QString standard = NormaliseDateTime(typed, &normalised);
    if (normalised && standard != typed) {
        const Prompt::Button answer =
            Prompt::show(QStringLiteral("您输入的可能是不标准的日期/时间参数，需要规范为标准形式吗？"),
                         QStringLiteral("自动日期时间格式调整"), Prompt::Ok | Prompt::Cancel, Prompt::NoIcon, m_window);
        if (answer == Prompt::Ok)
            m_Vl->setCurrentText(standard);
    }
    // Typed text becomes a condition value: it may not open or close an
    // element of the query.
    const QString target = SafeConditionValue(m_Vl->currentText());
    if (target != m_Vl->currentText())
        m_Vl->setCurrentText(target);
    if (!target.isEmpty() && m_Vl->findText(target, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_Vl->addItem(target);

    const QStringList entry = {m_Rlt->currentText(), m_Fld->currentText(), m_Cnd->currentText(), target};
    bool duplicate = false;
    for (int r = 1; r < m_CondGrd->Rows() && !duplicate; ++r) {
        duplicate = true;
        for (int c = 0; c < entry.size(); ++c)
            duplicate = duplicate && m_CondGrd->TextMatrix(r, c) == entry.at(c);
    }
    if (conditionCount() >= kMaxQueryConditions) {
        Prompt::show(QStringLiteral("最多100个条件！"), QStringLiteral("注意"), Prompt::Ok, Prompt::NoIcon, m_window);
    } else if (duplicate) {
        Prompt::show(QStringLiteral("完全重复的条件！"), QStringLiteral("注意"), Prompt::Ok, Prompt::NoIcon, m_window);
        resetEntry();
    } else {
        const int row = m_CondGrd->Rows();
        m_CondGrd->setRows(row + 1);
        for (int c = 0; c < entry.size(); ++c)
            m_CondGrd->setTextMatrix(row, c, entry.at(c));
        m_CondGrd->setFixedRows(1);
        resetEntry();
    }
    AutoFitColumns(*m_CondGrd, m_window);
}

void ConditionPanel::removeCondition(int row)
{
    const int rows = m_CondGrd->Rows();
    if (row < 1 || row >= rows)
        return;
    for (int r = row; r < rows - 1; ++r)
        for (int c = 0; c < m_CondGrd->Cols(); ++c)
            m_CondGrd->setTextMatrix(r, c, m_CondGrd->TextMatrix(r + 1, c));
    if (rows == 2 && !m_headerAlwaysFixed)
        m_CondGrd->setFixedRows(0);
    m_CondGrd->setRows(rows - 1);
}

void ConditionPanel::clearConditions()
{
    m_CondGrd->setFixedRows(0);
    m_CondGrd->setRows(1);
    m_CondGrd->setFixedRows(m_headerAlwaysFixed ? 1 : 0);
    for (int c = 0; c < kHeader.size(); ++c)
        m_CondGrd->setTextMatrix(0, c, kHeader.at(c));
}

void ConditionPanel::resetEntry()
{
    m_Rlt->setCurrentIndex(m_Rlt->findText(m_relationAfterAdd));
    m_Fld->setCurrentIndex(-1);
    m_Cnd->setCurrentIndex(-1);
    m_Vl->setCurrentIndex(-1);
    m_Vl->clearEditText();
}

void ConditionPanel::reset()
{
    clearConditions();
    m_Vl->clear();
    m_Rlt->setCurrentIndex(0);
    m_Fld->setCurrentIndex(-1);
    m_Cnd->setCurrentIndex(-1);
    m_Vl->clearEditText();
}

bool ConditionPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_Vl || watched == m_Vl->lineEdit()) {
        if (isEnter(key)) {
            if (m_Vl->currentText().isEmpty()) {
                if (m_vlEnter)
                    m_vlEnter();
            } else {
                FocusNext(m_Vl);
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    auto *box = qobject_cast<QComboBox *>(watched);
    if (!box)
        return QObject::eventFilter(watched, event);
    if (isEnter(key)) {
        if (box->currentText().isEmpty())
            box->showPopup();
        else
            FocusNext(box);
        return true;
    }
    // Typed characters are dropped; the arrow and page keys still pick.
    return !key->text().isEmpty() && key->text().at(0).isPrint();
}
