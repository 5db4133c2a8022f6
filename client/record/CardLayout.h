#pragma once

#include <FlexGrid.h>

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QGridLayout;

// The building blocks of the record card's tabs, shared by the files of the
// card window: its pick lists, the tables its input panels are built from,
// and the hooks that run its handlers on focus, double-click and click.
namespace CardLayout {

inline const QStringList kStatusItems = {u"参观实习"_qs, u"试用期"_qs, u"全职聘用"_qs, u"兼职聘用"_qs,
                                  u"项目聘任"_qs, u"辞职"_qs,   u"辞退"_qs,     u"开除"_qs};
inline const QStringList kPosts = {u"部门经理"_qs, u"小组长"_qs, u"员工"_qs,     u"秘书"_qs,   u"主任"_qs,   u"经理助理"_qs,
                            u"文秘"_qs,     u"销售代表"_qs, u"技术员"_qs, u"资料员"_qs, u"管理员"_qs, u"程序员"_qs,
                            u"采购员"_qs,   u"检验员"_qs, u"司机"_qs,     u"项目经理"_qs};
inline const QStringList kEducation = {u"小学"_qs, u"初中"_qs, u"高中"_qs, u"中专"_qs,  u"大专"_qs,
                                u"本科"_qs, u"硕士"_qs, u"博士"_qs, u"博士后"_qs};
inline const QStringList kProvinces = {
    u"甘肃"_qs, u"陕西"_qs, u"北京"_qs, u"广东"_qs, u"江苏"_qs, u"上海"_qs, u"重庆"_qs, u"四川"_qs,
    u"黑龙江"_qs, u"河南"_qs, u"河北"_qs, u"沈阳"_qs, u"辽宁"_qs, u"福建"_qs, u"湖南"_qs, u"湖北"_qs,
    u"天津"_qs, u"山东"_qs, u"山西"_qs, u"广西"_qs, u"贵州"_qs, u"江西"_qs, u"云南"_qs, u"青海"_qs,
    u"宁夏"_qs, u"新疆"_qs, u"西藏"_qs, u"内蒙古"_qs, u"海南"_qs, u"香港"_qs, u"澳门"_qs, u"台湾"_qs};
inline const QString kWorkTabName = u"工作经历"_qs;
constexpr int kWorkTab = 5;
constexpr int kPhotoW = 150; // pixels; the photo box of the card
constexpr int kPhotoH = 180;


// What kind of control an input of a panel is.
enum class Kind { Line, Combo, Date };

// One labelled input of a panel; an input without a name keeps its place in
// the panel's grid empty.
struct Input
{
    QString label;
    QString name;
    Kind kind = Kind::Line;
    QStringList items = {}; // a combo box's list
};

// A panel of inputs in rows of perRow label and control pairs. The inputs
// named in madeFirst are made before the others, in that order, which keeps
// the order in which the Tab key has always visited the card's controls.
struct Frame
{
    QString title;
    QList<Input> inputs;
    int perRow = 4;
    QStringList madeFirst = {};
};

struct Button
{
    QString name;
    QString caption;
    QString tip;
    std::function<void()> handler;
};

// Label and control pairs in rows of perRow pairs.
void addPairs(QGridLayout *grid, const QList<QPair<QString, QWidget *>> &pairs, int perRow);

class FocusHook : public QObject
{
public:
    FocusHook(QWidget *w, std::function<void()> in, std::function<void()> out)
        : QObject(w), m_in(std::move(in)), m_out(std::move(out))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Opening a combo box's own list moves the focus for a moment; the
        // operator has not left the box.
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
            return false;
        if (static_cast<QFocusEvent *>(e)->reason() == Qt::PopupFocusReason)
            return false;
        if (e->type() == QEvent::FocusIn && m_in)
            m_in();
        else if (e->type() == QEvent::FocusOut && m_out)
            m_out();
        return false;
    }

private:
    std::function<void()> m_in, m_out;
};

class DoubleClickHook : public QObject
{
public:
    DoubleClickHook(QWidget *w, std::function<void()> handler)
        : QObject(w), m_handler(std::move(handler))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick)
            m_handler();
        return false;
    }

private:
    std::function<void()> m_handler;
};

class ClickLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        if (onClick)
            onClick();
    }
};

inline bool isEntryRow(const FlexGrid &g, int row)
{
    return row >= 1 && row < g.Rows();
}

} // namespace CardLayout
