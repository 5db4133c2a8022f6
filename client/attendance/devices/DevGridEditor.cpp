#include "DevGridEditor.h"

#include "DeviceTable.h"
#include "LockDriver.h"

#include <QKeyEvent>
#include <QTableWidget>

namespace {

constexpr int kCtrlC = 3;
constexpr int kBackspace = 8;
constexpr int kLineFeed = 10;
constexpr int kReturn = 13;
constexpr int kCtrlV = 22;
constexpr int kEscape = 27;

QString NextMode(const QString &mode)
{
    if (mode == u"常通")
        return QStringLiteral("常断");
    if (mode == u"常断")
        return QStringLiteral("脉冲");
    if (mode == u"脉冲")
        return QString();
    return QStringLiteral("常通");
}

bool IsControlKey(int key)
{
    return key == kReturn || key == kLineFeed || key == kBackspace || key == kEscape;
}

} // namespace

DevGridEditor::DevGridEditor(QTableWidget &grid, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
{
    // Keys edit the cell directly; an edit box would bypass the filter.
    m_grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid.installEventFilter(this);
    connect(&m_grid, &QTableWidget::currentCellChanged, this, [this](int, int, int prevRow, int prevCol) {
        if (m_moving)
            return;
        if (prevRow >= 0 && prevCol >= 0)
            DevGrid_LeaveCell(prevRow, prevCol);
        DevGrid_EnterCell();
    });
}

QString DevGridEditor::text(int row, int col) const
{
    const QTableWidgetItem *item = m_grid.item(row, col);
    return item ? item->text() : QString();
}

void DevGridEditor::setText(int row, int col, const QString &value)
{
    if (QTableWidgetItem *item = m_grid.item(row, col))
        item->setText(value);
    else
        m_grid.setItem(row, col, new QTableWidgetItem(value));
}

void DevGridEditor::moveTo(int row, int col)
{
    m_moving = true;
    m_grid.setCurrentCell(row, col);
    m_moving = false;
}

void DevGridEditor::DevGrid_EnterCell()
{
    int row = m_grid.currentRow();
    int col = m_grid.currentColumn();
    if (row < 0 || col < 0)
        return;
    // Row 0 is the header row of the old fixed grid.
    if (row == 0)
        row = kFirstDevice;
    if (col == DevCol::Number || col == DevCol::Status || col == DevCol::Received || col == DevCol::Sent)
        col = DevCol::Place;
    if (row != m_grid.currentRow() || col != m_grid.currentColumn())
        moveTo(row, col);
}

void DevGridEditor::DevGrid_LeaveCell(int row, int col)
{
    if (row < kFirstDevice || col < 1)
        return;
    const QString t = text(row, col);
    if (t.trimmed() != t)
        setText(row, col, t.trimmed());
    FitDeviceColumns(m_grid);
}

void DevGridEditor::DevGrid_KeyPress(int key)
{
    const int row = m_grid.currentRow();
    const int col = m_grid.currentColumn();
    if (row < kFirstDevice || col < 1)
        return;

    if (col == DevCol::Port || col == DevCol::Params) {
        if (key >= 'a' && key <= 'z')
            key -= 'a' - 'A';
        const bool pass = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || IsControlKey(key)
            || key == kCtrlC || key == kCtrlV || key == ',';
        if (!pass)
            return;
    } else if (col == DevCol::Mode1 || col == DevCol::Mode2) {
        setText(row, col, NextMode(text(row, col)));
        return;
    } else if (col == DevCol::Delay1 || col == DevCol::Delay2) {
        const bool pass = (key >= '0' && key <= '9') || IsControlKey(key) || key == ' ';
        if (!pass)
            return;
    }

    const QString before = text(row, col);
    QString after = before;
    if (key == kEscape)
        after.clear();
    else if (key == kBackspace)
        after.chop(1);
    else if (key == kCtrlC)
        m_clipboard = before;
    else if (key == kCtrlV)
        after += m_clipboard;
    else if (key >= ' ')
        after += QChar(key);
    if (after != before)
        setText(row, col, after);

    int newRow = row;
    int newCol = col;
    if (key == kReturn) {
        if (col == DevCol::Place) {
            newCol = DevCol::Port;
        } else if (col >= DevCol::Port && col <= DevCol::Mode2) {
            newCol = col + 1;
        } else if (col == DevCol::Delay2) {
            newCol = DevCol::Place;
            newRow = std::min(row + 1, kLastDevice);
        } else {
            newCol = DevCol::Place;
        }
        m_grid.setFocus();
    }
    // The filled rows stay together: an edit below them goes to the first
    // empty row.
    for (int r = newRow; r >= kFirstDevice && text(r, DevCol::Place).isEmpty(); --r) {
        newRow = r;
        newCol = DevCol::Place;
    }
    if (newRow != row || newCol != col)
        moveTo(newRow, newCol);
    if (newRow > kFirstDevice)
        m_grid.scrollToItem(m_grid.item(newRow - 1, newCol), QAbstractItemView::PositionAtTop);
    FitDeviceColumns(m_grid);
}

bool DevGridEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_grid || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    int code = -1;
    if (key->matches(QKeySequence::Copy))
        code = kCtrlC;
    else if (key->matches(QKeySequence::Paste))
        code = kCtrlV;
    else if (key->key() == Qt::Key_Escape)
        code = kEscape;
    else if (key->key() == Qt::Key_Backspace)
        code = kBackspace;
    else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        code = kReturn;
    else if (key->text().size() == 1 && key->text()[0] >= u' ')
        code = key->text()[0].unicode();
    if (code < 0)
        return false; // arrows and the like move the cursor as usual
    DevGrid_KeyPress(code);
    return true;
}
