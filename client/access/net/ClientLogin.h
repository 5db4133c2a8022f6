#pragma once

#include <QString>

// Result codes of ApiLogin.
enum LoginResult : qint16 {
    kLoginAccepted = 0,
    kLoginUnknownUser = 1,
    kLoginRefused = -1,   // wrong password or date, address, machine, hour; no reply
    kLoginNotConnected = 2,
};

// Passwords longer than this are refused before anything is sent: the
// digest's terms are 16-bit products of byte index and byte, and from the
// 65th character on they no longer fit.
constexpr int kMaxPasswordLength = 64;

// Logs in with the login digest in place of the password and the machine
// number of this computer. Does not connect. An accepted login is the one
// the session keeps the channel logged in as (ClientSession.h).
qint16 ApiLogin(const QString &user, const QString &password);
// The login request alone, as ApiLogin sends it, with the server's reply;
// the session's re-login uses it, so it changes nothing the session holds.
qint16 SendLoginRequest(const QString &user, const QString &password, QString &reply);

// Puts the machine number into the connection window, once a window: the
// login sends it.
void FillMachineNumber();

// The number the server may tie an operator to: the sum of a part from the
// network adapter's address and a part from the root volume's identifier,
// at least eight decimal digits.
QString MachineNumber();
// The arithmetic of MachineNumber over its two inputs: the adapter address as
// hexadecimal text and the volume serial.
QString MachineNumberFrom(const QString &adapterMac, qint32 volumeSerial);

// The hardware address of the lana-th network interface that is not a
// loopback and has one (0 = the first), as 12 upper-case hexadecimal digits;
// "" when there is none.
QString GetAdapterMac(int lana);
// A stable 32-bit identifier of the file system that holds `root`; 0 when it
// cannot be read.
qint32 GetVolumeSerial(const QString &root);
