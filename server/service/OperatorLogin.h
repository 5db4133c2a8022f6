#pragma once

#include <QString>
#include <QStringList>

class ChannelHub;

// The operator database's item and the right that governs it.
inline constexpr char16_t kOperatorItem[] = u"操作员定义";
inline constexpr char16_t kUserAdminRight[] = u"用户管理";

// Stands in for an empty login name; never a possible login name, since
// login names are kept in upper case.
inline constexpr char16_t kEmptyNameSubstitute[] = u"2718281tesselxq;nouse";

// A stored password longer than this cannot be checked: a digest term of the
// later bytes would leave the 16-bit range the client computes in.
constexpr int kMaxPasswordLength = 64;

// Result codes of CheckLogin.
enum LoginCode : int {
    kLoginAccepted = 0,
    kLoginNoOperator = 1,
    kLoginBadDigest = 2,
    kLoginBadAddress = 3,
    kLoginBadMachine = 5,
    kLoginBarredHour = 6,
};

// The product identifier mixed into the login digest (configuration key
// 特许标识).
void SetProdID(const QString &text);
QString GetProdID();

// Checks a login against the operator database named by the settings and
// learns a "?" address or machine number on success.
int CheckLogin(ChannelHub &hub, const QString &user, const QString &digest, const QString &clientIP,
               const QString &clientMAC);

// The NameListReply of the operators' login names; long lists go to the
// channel in pieces while they are built.
QString ListOperators(ChannelHub &hub, int ch);

// The login names of the operator database (empty when it cannot be read).
QStringList OperatorNames(ChannelHub &hub);

// True when the operator database, read as it is now, holds no operator of
// that name: he was deleted after he logged in. A database that cannot be
// read removes nobody.
bool OperatorRemoved(ChannelHub &hub, const QString &user);

// Whether the operator logged in on the channel holds a right: one line of
// its privilege list, as the operator database holds it now, equals the
// name; an operator no longer in the database holds none. An empty list grants "用户管理" only
// while the operator database holds a single operator (the first start).
bool HasRight(ChannelHub &hub, int ch, const QString &right);
