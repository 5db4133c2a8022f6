#pragma once

#include <QWidget>

#include <functional>

class ClickLabel;
class FlexGrid;
class QComboBox;
class QTimer;
class QToolButton;

// The category window: one category of the category file at a time, its
// entries edited in the grid and saved back whole.
class FlmcFrm : public QWidget
{
    Q_OBJECT
public:
    explicit FlmcFrm(QWidget *parent = nullptr);

    void FlmcQd_Click();
    void FlxxQd_KeyPress(int KeyAscii);
    void FlxxQd_EnterCell();
    void FlxxQd_LeaveCell();
    void CmdAdd_Click();
    void CmdDel_Click();
    void CmdSave_Click();
    void CmdFile_Click();
    void CmdPrint_Click();
    void Timer1_Timer();

    // Asks for the export's file name (default given); "" cancels. Tests put
    // their own in place of the input box.
    using FileNameAsker = std::function<QString(const QString &defaultName)>;
    void setFileNameAsker(FileNameAsker asker) { m_askFileName = std::move(asker); }
    // Shows the grid for printing under a title (the result-grid window).
    using GridPrinter = std::function<void(FlexGrid &grid, const QString &title)>;
    void setGridPrinter(GridPrinter printer) { m_printGrid = std::move(printer); }

    QComboBox *FlmcQd() const { return m_FlmcQd; }
    FlexGrid *FlxxQd() const { return m_FlxxQd; }
    QToolButton *CmdAdd() const { return m_CmdAdd; }
    QToolButton *CmdDel() const { return m_CmdDel; }
    QToolButton *CmdSave() const { return m_CmdSave; }
    QToolButton *CmdFile() const { return m_CmdFile; }
    QToolButton *CmdPrint() const { return m_CmdPrint; }
    ClickLabel *LbAdd() const { return m_LbAdd; }
    ClickLabel *LbDel() const { return m_LbDel; }
    QString shownCategory() const;
    QString copyBuffer() const { return m_copyBuffer; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setDefaultColumns();
    void fit();

    QComboBox *m_FlmcQd = nullptr;
    FlexGrid *m_FlxxQd = nullptr;
    QToolButton *m_CmdAdd = nullptr;
    QToolButton *m_CmdDel = nullptr;
    QToolButton *m_CmdSave = nullptr;
    QToolButton *m_CmdFile = nullptr;
    QToolButton *m_CmdPrint = nullptr;
    ClickLabel *m_LbAdd = nullptr;
    ClickLabel *m_LbDel = nullptr;
    ClickLabel *m_LbModify = nullptr;
    ClickLabel *m_LbPrint = nullptr;
    ClickLabel *m_LbSave = nullptr;
    QTimer *m_Timer1 = nullptr;
    QString m_copyBuffer;
    FileNameAsker m_askFileName;
    GridPrinter m_printGrid;
};
