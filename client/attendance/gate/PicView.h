#pragma once

#include "GateRules.h"

#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

class WaitScope;

class ShellEnv;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QTimer;

// The gate photo browser "历史照片浏览": the stills a capture station stored
// for a date and an hour, one shown at a click; in real-time mode it follows
// the server's clock and shows each new still of the current minute.
class PicView : public QWidget
{
    Q_OBJECT
public:
    explicit PicView(GateMemory &memory = GateMemory::program(), QWidget *parent = nullptr);
    ~PicView() override;

    // The opening: today and this hour listed, the timer started, the visit
    // logged.
    void Form_Load();

    // The handlers. A change or a click that comes while the window waits for
    // the server is carried out once the wait is over.
    void PicPath_Change();
    void Hr_Click();
    void PicList_Click();
    void Timer1_Timer();

    // The server folder whose stills the list holds (the picker's tag).
    QString currentFolder() const { return m_folder; }
    bool busy() const { return !m_waits.empty(); }

    QDateEdit *PicPath() const { return m_PicPath; }
    QComboBox *Hr() const { return m_Hr; }
    QListWidget *PicList() const { return m_PicList; }
    QCheckBox *RealView() const { return m_RealView; }
    QLabel *ImgZp() const { return m_ImgZp; }
    QLabel *statusPanel() const { return m_panel1; }
    QTimer *Timer1() const { return m_Timer1; }
    QRect imageBox() const { return m_box; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void ListFolder(const QString &folder, const QString &pattern);
    void listChosenHour();
    void showSelected();
    void beginWait(bool shown);
    void endWait(bool shown);
    void setPickerDate(QDate date);

    ShellEnv &m_host;
    GateMemory &m_memory;
    QString m_folder;
    QRect m_box;
    // The window's waits, innermost last.
    std::vector<std::unique_ptr<WaitScope>> m_waits;
    bool m_listPending = false;
    bool m_showPending = false;
    bool m_loaded = false;

    QDateEdit *m_PicPath = nullptr;
    QComboBox *m_Hr = nullptr;
    QListWidget *m_PicList = nullptr;
    QCheckBox *m_RealView = nullptr;
    QGroupBox *m_Frame2 = nullptr;
    QLabel *m_ImgZp = nullptr;
    QLabel *m_panel1 = nullptr;
    QTimer *m_Timer1 = nullptr;
};

// The most stills one listing shows.
constexpr int kMaxListedStills = 1000;
