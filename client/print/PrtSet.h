#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QFrame;

// The print dialog: which pages of the current job go to the printer, the
// printer set-up, and the run with its progress bar. Closing it in any way
// stops a run at the next page boundary.
class PrtSet : public QDialog
{
    Q_OBJECT
public:
    static PrtSet *instance();
    static PrtSet *existing();
    static void unload();

    // Prints the pages from the start page to the end page.
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();

    void setProgress(double fraction);
    int progressWidth() const;
    int trackWidth() const;

    QComboBox *sPag() const { return m_sPag; }
    QComboBox *ePag() const { return m_ePag; }
    QString total() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit PrtSet(QWidget *parent = nullptr);
    ~PrtSet() override;
    void rangeCheck();

    QLineEdit *m_tPag = nullptr;
    QComboBox *m_sPag = nullptr;
    QComboBox *m_ePag = nullptr;
    QFrame *m_tBar = nullptr;
    QFrame *m_pBar = nullptr;
};
