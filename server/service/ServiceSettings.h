#pragma once

#include "LoginDigest.h"

#include <QList>
#include <QMap>
#include <QString>

// The folder and file names the client's windows write by default, which the
// server's write rights are keyed by (server/service/commands/WriteRights.h).
// Each is a key of Tessel.CFG of its own, so a site that moved its files in
// the client's settings moves them here too.
struct FileFamilyKey
{
    const char16_t *key;
    const char16_t *value;
};
const QList<FileFamilyKey> &FileFamilyKeyDefaults();

// The server's settings as the window's setting controls hold them. Every
// reader takes the current value, so a change in the window takes effect at
// once; the numbers are read by their number value where they are used.
struct ServiceSettings
{
    QString cfgfile = QStringLiteral("Tessel.CFG");
    QString localport = QStringLiteral("6801");
    QString LocalIP;
    QString User_Define_file = QStringLiteral("USER.QEX");
    QString TimeOutCnt = QStringLiteral("3600");
    bool MakeBAK = false;
    QString Margin_step = QStringLiteral("2");
    // Check-box value: 0 unticked, 1 ticked, 2 grayed.
    int startlisten = 0;
    QString ProdID = QString::fromUtf16(kDefaultProdId);
    // FileFamilyKeyDefaults' keys to their values.
    QMap<QString, QString> fileFamilyKeys = defaultFileFamilyKeys();

    static QMap<QString, QString> defaultFileFamilyKeys();
};

// What reading a configuration text found besides the settings.
struct ConfigReadResult
{
    // A key held a value its control cannot take; the other keys were read.
    bool badValue = false;
    // 启动纪录 asked for tracing on every channel.
    bool traceAll = false;
};

// A text file read line by line into one text, each line followed by CR LF.
// False when the file cannot be opened.
bool ReadConfigLines(const QString &path, QString &text);

// Applies the configuration keys of a text to the settings, each key on its
// own, so one bad value leaves the keys after it read.
ConfigReadResult ApplyConfigText(const QString &text, ServiceSettings &settings);

// Merges the settings into a configuration text: keys present keep their
// place, missing keys are appended in the write order, an empty value removes
// its key, all other content stays.
QString MergeConfigText(const QString &text, const ServiceSettings &settings);
