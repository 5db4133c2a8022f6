#pragma once

#include "PrintReplay.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QComboBox;
class QLabel;
class QScrollBar;
class QToolButton;

// The page canvas of the preview: a white sheet the replay draws on.
class PreviewCanvas : public QWidget
{
public:
    using QWidget::QWidget;
    QImage image;

protected:
    void paintEvent(QPaintEvent *) override;
};

// The preview window: one page of the current job at a time, with zoom,
// paging, scrolling, printing and printer set-up. One instance; unloading it
// discards the page list and the canvas.
class PrtPrev : public QDialog
{
    Q_OBJECT
public:
    static PrtPrev *instance();
    static PrtPrev *existing();
    static void unload();
    static void setBusy(bool busy);

    void Cmd_Click(int Index);
    void PreviewShow();
    void PreviewPage();
    void PrintPageInfo();
    float PreviewZoom();
    float PreviewScale() const;
    // Clears the canvas's content.
    void clearCanvas();

    QComboBox *zVal() const { return m_zVal; }
    QComboBox *ePag() const { return m_ePag; }
    QScrollBar *hBar() const { return m_hBar; }
    QScrollBar *vBar() const { return m_vBar; }
    PreviewCanvas *Prv() const { return m_prv; }
    QString statusText() const;
    int renderCount() const { return m_renders; }

    // The printer set-up dialog (tests replace it; nullptr restores it).
    static void setPrinterSetup(std::function<void(QWidget *)> setup);
    static void PrinterSetup(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit PrtPrev(QWidget *parent = nullptr);
    ~PrtPrev() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods);
    void placeCanvas();
    void fitScrollBar(QScrollBar *bar, int canvasLength, int barLength);
    int btnHeight() const; // twips

    QWidget *m_bBar = nullptr;
    QToolButton *m_cmd[11] = {};
    QComboBox *m_zVal = nullptr;
    QComboBox *m_ePag = nullptr;
    PreviewCanvas *m_prv = nullptr;
    QScrollBar *m_hBar = nullptr;
    QScrollBar *m_vBar = nullptr;
    QWidget *m_sBar = nullptr;
    QLabel *m_aPag = nullptr, *m_tPag = nullptr, *m_zPag = nullptr;
    ReplayCanvasState m_canvasState;
    bool m_rendering = false;
    bool m_renderAgain = false;
    bool m_unloadPending = false;
    bool m_laidOut = false;
    int m_renders = 0;
    const QKeyEvent *m_filteredKey = nullptr;
};

// Rebuilds the preview's page list from the job file; the number of pages.
int PrintPageCount();
// Counts the pages of the finished job and shows the preview modally.
void PrintPreview();
// Prints every page of the finished job at once through the print dialog,
// without waiting for the operator (the staff and employee-card printouts).
void PrintDirect();
