#pragma once

#include "EmployeeRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>

class DatePicker;
class FlexGrid;
class UnseenStarts;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QTabWidget;
class QTimeEdit;
class ShellEnv;

namespace CardLayout {
struct Input;
struct Frame;
struct Button;
} // namespace CardLayout

// The card-mode editor of one employee's record. The employee list hands it
// a record (Tag, SetYgxx), shows it and waits until the operator closes it;
// closing only hides the window, and the caller then takes GetYgxx.
class frmManRecord : public QWidget
{
    Q_OBJECT
public:
    // The settings, the operator and the log come from the shell
    // environment as it stands when the card is made.
    explicit frmManRecord(QWidget *parent = nullptr);
    ~frmManRecord() override;

    void SetYgxx(const QString &Rec);
    void GetYgxx(QString &Rec);
    QString GetYgxx();
    QString GetMaxBh();
    QString BhGetBm(const QString &Bh);

    // The hand-over value: " " new employee, the record text, "" discarded.
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // True while one of the window's own operations waits for the server;
    // a close asked for meanwhile is carried out when it has finished.
    bool busy() const;

    // A control by its name (text boxes, combo boxes, pickers, grids ...).
    QWidget *control(const QString &name) const { return m_controls.value(name); }
    template<class T> T *ctl(const QString &name) const { return qobject_cast<T *>(control(name)); }
    // The text of an input as a cell takes it ("yyyy-MM-dd" for a date).
    QString inputText(const QString &name) const;
    void setInputText(const QString &name, const QString &text);
    FlexGrid *grid(const QString &name) const;
    QTabWidget *YgxxTab() const { return m_tab; }
    QString photoTag() const { return m_photoTag; }
    QString cardTag() const { return m_cardTag; }
    void setCardTag(const QString &card) { m_cardTag = card; }
    // The remembered value of a combo box (its Tag).
    QString comboTag(const QString &name) const { return m_comboTags.value(name); }
    QString periodBuffer() const { return s_periodBuffer; }

    // Seams: the input box of the card swipes, the operation log, the prompt
    // window, the file dialog of the photo.
    using InputBox = std::function<QString(const QString &prompt, const QString &title, const QString &def)>;
    void setInputBox(InputBox box) { m_inputBox = std::move(box); }
    void setLogWriter(std::function<void(const QString &content, const QString &remark)> w) { m_log = std::move(w); }
    void setMessenger(std::function<void(const QString &text, const QString &prompt)> m) { m_dispMsg = std::move(m); }
    void setFileChooser(std::function<QString()> c) { m_chooseFile = std::move(c); }

    // Event handlers, public so the rules can be driven as the operator does.
    void YgBh_GotFocus();
    void YgXm_GotFocus();
    void YgBh_LostFocus();
    void CmdKaH_Click();
    void Ygbm_LostFocus() { departmentRule(u"Ygbm"_qs, u"YgZw"_qs, true); }
    void JzBm1_LostFocus() { departmentRule(u"JzBm1"_qs, u"JzZw1"_qs, false); }
    void JzBm2_LostFocus() { departmentRule(u"JzBm2"_qs, u"JzZw2"_qs, false); }
    void Zt_Click(const QString &s);
    void Zt_GotFocus();
    void Drbm_GotFocus();
    void Drzw_GotFocus();
    void Sfzh_LostFocus();
    void Cjgz_Change();
    void Htsx_Change();
    void Htjz_Change();
    void ImgZp_Click();
    void CmdShX_Click();
    void CmdBarCode_Click();
    void AddGzjl_Click() { historyAdd(u"Gzjl"_qs); }
    void AddJl_Click() { historyAdd(u"Grjl"_qs); }
    void AddPxjl_Click() { historyAdd(u"Pxjl"_qs); }
    void AddJc_Click() { historyAdd(u"Jcjl"_qs); }
    void AddQs_Click() { historyAdd(u"Jtqk"_qs); }
    void DelGzjl_Click() { historyDelete(u"Gzjl"_qs); }
    void DelJl_Click() { historyDelete(u"Grjl"_qs); }
    void DelPxjl_Click() { historyDelete(u"Pxjl"_qs); }
    void DelJc_Click() { historyDelete(u"Jcjl"_qs); }
    void DelQs_Click() { historyDelete(u"Jtqk"_qs); }
    void historyRowClick(const QString &gridName);
    void TjSd_Click();
    void ScSd_Click();
    void Qksd_Click();
    void KbSd_Click();
    void ZtSd_Click();
    void AddFl_Click();
    void Flqd_Click();
    void DelFl_Click();
    void AddWz_Click();
    void WzQd_Click();
    void DelWz_Click();
    void ModWz_Click();
    void cmdSinglePrint_Click();
    void DygsQd_DblClick();

    // The compound queries over current and former staff.
    void YgxxQuery();
    void YglsxxQuery();
    // The print engine's preview (tests replace it).
    void setPreview(std::function<void()> preview) { m_preview = std::move(preview); }

signals:
    // The operator closed the window (it is hidden now): the list window's
    // wait ends and its buttons are enabled again.
    void closedByOperator();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct HistoryPanel
    {
        QStringList inputs;   // per column from 1; "Luru" for 录入员
        QStringList required; // inputs that must not be empty
        QString requiredMessage;
        QStringList emptied;  // inputs emptied after an add
        bool refuseEmptyDelete = false;
        QList<std::pair<QString, QString>> amounts; // (field, input) that must hold an amount or a count
    };

    void Form_Load();
    void buildUi();
    QWidget *buildWorkTab();
    QWidget *buildBasicTab();
    void addHistoryTab(const QString &gridName);
    QWidget *buildPeriodTab();
    QWidget *buildWelfareTab();
    QWidget *buildMaterialsTab();
    QLineEdit *lineEdit(const QString &name, const QString &tip = {});
    QComboBox *combo(const QString &name, const QStringList &items = {}, bool editable = true);
    DatePicker *picker(const QString &name);
    FlexGrid *makeGrid(const QString &name);
    // A list grid whose click on an entry row runs the handler.
    FlexGrid *makeListGrid(const QString &name, std::function<void()> onRowClick);
    QPushButton *button(const QString &name, const QString &caption, const QString &tip,
                        std::function<void()> handler);
    // The panels, built from their tables (CardLayout.h). An input whose
    // control was made already is placed as it is.
    QWidget *makeInput(const CardLayout::Input &input);
    void addInputs(QGridLayout *grid, const CardLayout::Frame &frame);
    QGroupBox *makeFrame(const CardLayout::Frame &frame, QWidget *page);
    // A label and its input, for beside a row of buttons.
    QWidget *makeFieldBox(const CardLayout::Input &input);
    QHBoxLayout *makeButtonRow(const QList<CardLayout::Button> &buttons, QWidget *extra = nullptr);
    // A list tab: the list grid, its input frames, then the row of buttons.
    QWidget *makeListTab(const QString &gridName, std::function<void()> onRowClick,
                         const QList<CardLayout::Frame> &frames, const QList<CardLayout::Button> &buttons,
                         QWidget *extra = nullptr);

    QStringList departments() const;
    void departmentRule(const QString &b, const QString &p, bool mainDepartment);
    void fillWorkPanel(const QString &grszbm, const QString &note, const QString &postTag,
                       const QString &drbm, const QString &drzw);
    void historyAdd(const QString &gridName);
    void historyDelete(const QString &gridName);
    void appendPanelRow(FlexGrid &g, const QStringList &inputs);
    void writePanelRow(FlexGrid &g, int row, const QStringList &inputs);
    void copyRowToInputs(FlexGrid &g, int row, const QStringList &inputs, const QStringList &skip);
    void removeMovingRow(FlexGrid &g, int row);
    bool hasEntries(const FlexGrid &g) const;
    // After a change of the contract start (or end) the other date moves
    // away when the two are out of order.
    void keepContractInOrder(bool startChanged);
    void welfareAmount(const QString &rateBox, const QString &shareBox);
    // Due and balance after an action on the issues; the received amount is
    // the entry boxes' unless `receivedOfEntries`.
    void materialTotals(bool receivedOfEntries = false);
    void materialLog(const QString &content);
    void dropUnsettledDate(FlexGrid &g, int row);
    bool materialRequired();
    // False, with the message naming it, when one of the (field, text) pairs
    // holds no amount.
    bool amountsGiven(const QList<std::pair<QString, QString>> &fieldTexts);
    // The texts the record is built from, 工号 filled from 编号 as the
    // build fills it, without touching the controls.
    EmployeeRecord::ControlTexts controlTexts() const;
    QString buildRecord(const EmployeeRecord::ControlTexts &controls) const;
    // True when the card holds more than what was loaded into it (or what a
    // new card starts with) besides the number being typed.
    bool hasUnsavedChanges() const;
    void showPhoto(const QString &file);
    bool isOwnTemporaryFile(const QString &path) const;
    void message(const QString &text, const QString &title = {});

    // A setting of the shell, the client's default where it is empty; the
    // lists' limits as numbers.
    QString setting(const QString &control) const;
    int limit(const QString &control) const;

    ShellEnv &m_env;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QString> m_comboTags;
    QHash<QString, HistoryPanel> m_panels;
    QTabWidget *m_tab = nullptr;
    QLabel *m_photo = nullptr;
    QRect m_photoBox;
    QString m_tag;
    QString m_photoTag;
    QString m_cardTag;
    QString m_statusTag;
    QString m_lastCameraPicture;
    EmployeeRecord::ExtraFields m_extraFields;
    QString m_baseline;     // what the card built right after it was loaded
    QString m_numberShown;  // the 编号 the box held when the operator entered it
    QString m_proposedNumber; // the 编号 the card proposed, until the operator types into it
    UnseenStarts *m_unseenStarts = nullptr; // starting dates not yet seen by the operator
    bool m_loading = false;
    InputBox m_inputBox;
    std::function<void(const QString &, const QString &)> m_log;
    std::function<void(const QString &, const QString &)> m_dispMsg;
    std::function<QString()> m_chooseFile;
    std::function<void()> m_preview;
    QList<QRadioButton *> m_kqfs;
    QList<QCheckBox *> m_xq;
    // Periods copied from one employee stay for the next hand-over, which
    // makes a new window.
    static inline QString s_periodBuffer;
};
