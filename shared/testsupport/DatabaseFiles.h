#pragma once

#include "ServerFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>

// The database files (.qex) of the server's folder by their relative names,
// as text, so that two runs can be compared: the server's stamp of a file's
// creation, and what `masked` matches (values two runs draw differently, such
// as numbers taken from the clock), are replaced by "#".
inline QMap<QString, QString> DatabaseFiles(const ServerFixture &server,
                                            const QRegularExpression &masked = QRegularExpression())
{
    QMap<QString, QString> files;
    const QDir root(server.dir());
    QDirIterator it(server.dir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = root.relativeFilePath(it.next());
        if (!rel.endsWith(QStringLiteral(".qex"), Qt::CaseInsensitive))
            continue;
        static const QRegularExpression created(QStringLiteral("<(创建日期|创建时间)>[^<]*</"));
        QString text = server.readText(rel);
        text.replace(created, QStringLiteral("<\\1>#</"));
        if (!masked.pattern().isEmpty())
            text.replace(masked, QStringLiteral("#"));
        files[rel] = text;
    }
    return files;
}
