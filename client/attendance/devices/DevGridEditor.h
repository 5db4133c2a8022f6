#pragma once

#include <QObject>
#include <QString>

class QTableWidget;

// The operator's editing of the device table: a key filter per column, an
// in-cell editor without an edit box, and a cursor that keeps out of the
// columns the system writes and stays with the filled rows.
class DevGridEditor : public QObject
{
    Q_OBJECT
public:
    explicit DevGridEditor(QTableWidget &grid, QObject *parent = nullptr);

    // A key as the grid receives it: its character code, 3 for Ctrl+C, 22
    // for Ctrl+V, 8, 13, 27 for backspace, return and escape.
    void DevGrid_KeyPress(int keyAscii);
    void DevGrid_EnterCell();
    void DevGrid_LeaveCell(int row, int col);

    QString clipboard() const { return m_clipboard; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString text(int row, int col) const;
    void setText(int row, int col, const QString &value);
    void moveTo(int row, int col);

    QTableWidget &m_grid;
    QString m_clipboard;
    bool m_moving = false;
};
