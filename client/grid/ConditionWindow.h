#pragma once

#include "ModalDisplay.h"
#include "ProgramWindow.h"

#include <QString>
#include <QWidget>

class ClickLabel;
class ConditionPanel;
class FlexGrid;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;

// What the query window and the sub-record query window share: the
// condition frame `Zhcxtj` with its panel, the result in `Tag()`, the modal
// display, and the close that only hides a shown window (a cancel) and
// unloads a hidden one.
class ConditionWindow : public QWidget
{
    Q_OBJECT
public:
    // The finished query text, "" after a cancel.
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // `Fld`'s Tag: the caller's name of the field that names the records.
    QString FldTag() const;
    void setFldTag(const QString &tag);

    ModalDisplay &modalDisplay() { return m_modal; }
    // A close: while shown it only hides (a cancel); while hidden the window
    // unloads and the next use starts afresh, histories emptied.
    void Unload();

    ConditionPanel &panel() const { return *m_panel; }
    QGroupBox *Zhcxtj() const { return m_Zhcxtj; }
    QComboBox *Rlt() const;
    QComboBox *Fld() const;
    QComboBox *Cnd() const;
    QComboBox *Vl() const;
    FlexGrid *CondGrd() const;
    QPushButton *Add_cmd() const;
    QPushButton *Clear_cmd() const;
    QPushButton *Search_cmd() const;
    ClickLabel *Add_lb() const;
    ClickLabel *Clear_lb() const;
    ClickLabel *Search_lb() const;

protected:
    ConditionWindow(const QString &frameCaption, const QString &relationAfterAdd, bool headerAlwaysFixed);
    // The three picture buttons, each with its label.
    QHBoxLayout *buttonRow();
    void closeEvent(QCloseEvent *event) override;
    // What every close empties, and the design values of a load.
    virtual void clearOnClose() = 0;
    virtual void Form_Load() = 0;

    QString m_tag;
    ModalDisplay m_modal;
    QGroupBox *m_Zhcxtj = nullptr;
    ConditionPanel *m_panel = nullptr;
};
