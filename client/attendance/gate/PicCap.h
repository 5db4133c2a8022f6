#pragma once

#include "GateRules.h"

#include <QRect>
#include <QWidget>

#include <functional>

class ShellEnv;
class QCheckBox;
class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;

// The gate guard's camera station "门岗摄像控制": stills of the gate on a
// fixed or random interval or by hand, stills without change dropped, the
// others stored on the server per hour folder, and an alarm sound while the
// picture keeps changing.
class PicCap : public QWidget
{
    Q_OBJECT
public:
    explicit PicCap(GateMemory &memory = GateMemory::program(), QWidget *parent = nullptr);
    ~PicCap() override;

    // The opening: camera connected, timer started, the visit logged.
    void Form_Load();

    void Timer1_Timer();
    // Takes one still now; a click while a still is under way takes none.
    void CapCmd_Click();
    void DispCmd_Click();

    // A still is under way (it waits for the server).
    bool busy() const;
    // The random number in [0, 1) of the random interval, drawn after the
    // generator was seeded with the seconds since midnight (tests fix it).
    void setRandomSource(std::function<double(quint32 seed)> random) { m_random = std::move(random); }

    QRadioButton *Option1() const { return m_Option1; }
    QRadioButton *Option2() const { return m_Option2; }
    QRadioButton *Option3() const { return m_Option3; }
    QLineEdit *Sec() const { return m_Sec; }
    QLineEdit *Cnt() const { return m_Cnt; }
    QCheckBox *ZipCmd() const { return m_ZipCmd; }
    QLineEdit *ZipFact() const { return m_ZipFact; }
    QCheckBox *DogActv() const { return m_DogActv; }
    QString dogActvTag() const { return m_dogActvTag; }
    QLabel *ImgZp() const { return m_ImgZp; }
    QToolButton *CapCmd() const { return m_CapCmd; }
    QToolButton *DispCmd() const { return m_DispCmd; }
    QLabel *statusPanel() const { return m_panel1; }
    QTimer *Timer1() const { return m_Timer1; }
    QRect imageBox() const { return m_box; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    bool CapToFile(const QString &name);
    void keepOrDrop(const QString &d, const QString &t, const QString &folder, const QString &name);
    QString setting(const QString &name) const;

    ShellEnv &m_host;
    GateMemory &m_memory;
    std::function<double(quint32)> m_random;
    QString m_dogActvTag;
    QRect m_box;
    bool m_restoreVisible = false;
    bool m_loaded = false;

    QGroupBox *m_Frame1 = nullptr;
    QRadioButton *m_Option1 = nullptr;
    QRadioButton *m_Option2 = nullptr;
    QRadioButton *m_Option3 = nullptr;
    QLineEdit *m_Sec = nullptr;
    QLineEdit *m_Cnt = nullptr;
    QGroupBox *m_Frame2 = nullptr;
    QCheckBox *m_ZipCmd = nullptr;
    QLineEdit *m_ZipFact = nullptr;
    QCheckBox *m_DogActv = nullptr;
    QFrame *m_Picture1 = nullptr;
    QLabel *m_ImgZp = nullptr;
    QToolButton *m_CapCmd = nullptr;
    QToolButton *m_DispCmd = nullptr;
    QLabel *m_panel1 = nullptr;
    QTimer *m_Timer1 = nullptr;
};
