#pragma once

#include <QString>

// The folder the client owns for its temporary and downloaded files
// (photos, print jobs): made at first use below the user's cache folder.
// Files are only ever made, read and removed here, never in whatever folder
// the program was started from.
class WorkFolder
{
public:
    static QString path();
    // Replaces the folder (tests).
    static void setPath(const QString &path);
    // A name from data or from the server, reduced to a plain file name
    // inside the folder.
    static QString fileFor(const QString &name);
    // Removes the temporary photos ("0*.jpg") the program left in its folder.
    static int removeTemporaryPhotos();
};
