#pragma once

#include <ReplyKind.h>

#include <QSet>
#include <QString>

#include <functional>

// Today's list after its first whole load, as the day's punches come in.
// Reading the whole item again once the list's copy has aged costs a
// transfer of megabytes at a workplace of thousands, for the few punches
// the list lacks. Instead a refresh asks for the file's stamp (date, time
// and length); only when it changed since the last refresh that brought
// every name does it list the item's names and read the records the list
// does not show. Within `maxAge` seconds of that refresh nothing is asked,
// as the item cache serves its copy that long.
//
// Rows are never taken away and never change, so the names are all the list
// needs to know: a record another station added always changes the file's
// length, and so its stamp. The stamp is taken before the names are listed,
// so a punch stored in between is listed now and makes the next refresh
// list again; it is never taken for seen.
class PunchListFollow
{
public:
    // One record the list lacks: its place in the item (from 1), its name
    // and its value.
    struct Record
    {
        int position = 0;
        QString name;
        QString value;
    };

    // The list holds the whole item of `file` as the item cache's copy had
    // it, and shows the names `shown`: once the cache would no longer serve
    // that copy, a refresh checks the file.
    void mergedWhole(const QString &file, QSet<QString> shown);
    // Forgets the file: the list is to be loaded whole again.
    void forget();
    // The list of `file` is followed from here (its first load was merged).
    bool follows(const QString &file) const { return !m_file.isEmpty() && m_file == file; }
    // The list shows `name` now (the station's own punch, stored).
    void shown(const QString &name);
    // Rows went or came other than through refresh() and shown(): the next
    // refresh asks the list for its names again.
    void rowsChanged() { m_shownKnown = false; }
    // The names the list of `file` shows, where they are known here.
    const QSet<QString> *shownNames(const QString &file) const
    {
        return follows(file) && m_shownKnown ? &m_shown : nullptr;
    }

    // Adds, through `add` and in the item's order, the records of the
    // item `item` of `file` that the list lacks; `shownNow` gives the names
    // the list shows, asked for only when they are not known here. Ok when
    // the list holds every name the file holds now; Failed when a read failed
    // (what was read is added, and the next refresh asks again); Missing when
    // the file is not there.
    ReplyKind refresh(const QString &file, const QString &item, int maxAge,
                      const std::function<QSet<QString>()> &shownNow, const std::function<void(const Record &)> &add);

private:
    bool fresh(int maxAge) const;

    QString m_file;
    // The file's stamp when every name it held was shown; "" not yet known.
    QString m_stamp;
    qint64 m_confirmedMs = -1;
    // The names the list shows, kept so a refresh after each punch need not
    // walk thousands of rows.
    QSet<QString> m_shown;
    bool m_shownKnown = false;
};
