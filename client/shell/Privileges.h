#pragma once

#include <QString>

// The privilege text of the logged-in operator holds one privilege name a
// line. A right is held only by a line equal to its name, so "用户管理员"
// does not grant "用户管理".
bool HasPrivilege(const QString &privileges, const QString &name);

// The privilege of an operator record without a privilege list, given while
// the operator database holds that one operator only (the first start).
inline constexpr char16_t kFirstOperatorPrivilege[] = u"用户管理";

// The privilege text for a record's "岗位码" value: as it stands, or, when
// empty, the first operator's privilege while only one operator exists and
// nothing otherwise.
QString PrivilegesOfRecord(const QString &field, int operatorCount);
