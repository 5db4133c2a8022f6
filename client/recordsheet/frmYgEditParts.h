#pragma once

// What the table editor's files share: the sheet's measures, the lists its
// combos offer and small helpers of its rules. Internal to the editor.

#include <FlexGrid.h>
#include <Numbers.h>
#include <RecordRules.h>

#include <QRect>
#include <QString>
#include <QStringList>

#include <cmath>
#include <initializer_list>

namespace YgEditParts {

// The designed sizes of the sheet and its viewport, in twips.
inline constexpr int kSheetWidthTwips = 11790;
inline constexpr int kSheetHeightTwips = 14820;
inline constexpr int kViewportWidthTwips = 12030;
inline constexpr int kViewportHeightTwips = 9540;
// One step of the scroll bar moves the sheet by this many twips.
inline constexpr int kScrollStepTwips = 8;
inline constexpr int kTwips = FlexGrid::kTwipsPerPixel;
inline constexpr int kRowPx = 26;

inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

inline QStringList L(std::initializer_list<const char16_t *> items)
{
    QStringList list;
    for (const char16_t *i : items)
        list << QString::fromUtf16(i);
    return list;
}

using RecordRules::Fixed2;

// A currency value keeps four decimals before it is shown with two.
inline QString CurrencyText(double value)
{
    return Fixed2(std::round(value * 10000.0) / 10000.0);
}

inline double Value(const QString &text)
{
    return NumberValue(text);
}

inline const QStringList &Posts()
{
    static const QStringList posts = L({u"部门经理", u"小组长", u"员工", u"秘书", u"主任", u"经理助理", u"文秘",
                                        u"销售代表", u"技术员", u"资料员", u"管理员", u"程序员", u"采购员", u"检验员",
                                        u"司机", u"项目经理"});
    return posts;
}

inline const QStringList &Provinces()
{
    static const QStringList p = L({u"甘肃", u"陕西", u"北京", u"广东", u"江苏", u"上海", u"重庆", u"四川", u"黑龙江",
                                    u"河南", u"河北", u"沈阳", u"辽宁", u"福建", u"湖南", u"湖北", u"天津", u"山东",
                                    u"山西", u"广西", u"贵州", u"江西", u"云南", u"青海", u"宁夏", u"新疆", u"西藏",
                                    u"内蒙古", u"海南", u"香港", u"澳门", u"台湾"});
    return p;
}

inline const QStringList &Degrees()
{
    static const QStringList d =
        L({u"小学", u"初中", u"高中", u"中专", u"大专", u"本科", u"硕士", u"博士", u"博士后"});
    return d;
}

// One labelled control of the sheet or of a tab's entry panel, as the
// window is built from its tables.
enum class ControlKind {
    Edit,       // text box
    Locked,     // text box the window fills, the operator cannot type into
    Choice,     // combo box that also takes typed text
    ListChoice, // combo box that takes only one of its items
    Date,       // date picker
    Time,       // time picker, "HH:mm:ss"
};
// A field width that runs to the end of the sheet's line.
inline constexpr int kToLineEnd = -1;
struct ControlDesc
{
    const char16_t *caption;
    ControlKind kind;
    const char *name;
    QStringList items = {};
    int fieldWidth = 0; // 0: the layout's width
    int maxLength = 0;  // 0: no limit of its own
};

// Moves a control the window made onto the panel it stands on.
template <class W>
W *Place(W *control, QWidget *panel, const QRect &at)
{
    control->setParent(panel);
    control->setGeometry(at);
    return control;
}

// Removes the current data row without a question; the only data row leaves
// the header row alone.
inline void RemoveCurrentRow(FlexGrid &g)
{
    if (g.Rows() == 2)
        g.setRows(1);
    else
        g.RemoveItem(g.Row());
}
inline bool HasCurrentRow(const FlexGrid &g)
{
    return g.Rows() > 1 && g.Row() >= 1 && g.Row() < g.Rows();
}

} // namespace YgEditParts
