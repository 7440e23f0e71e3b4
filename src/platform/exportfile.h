#pragma once

#include <QString>

// The folders an export may go to.
struct ExportFolders {
    // The shop's fixed export folder (a Windows path such as "C:\"); empty where the system has
    // no such place (every system but Windows).
    QString fixed;
    // The user's Documents folder, where exports go when the fixed folder cannot be used.
    QString documents;

    // `windowsFolder` on Windows, nothing elsewhere; Documents from the platform.
    static ExportFolders ofThisSystem(const QString &windowsFolder);
    // The fixed folder when it exists (or can be made) and a file can be written there,
    // otherwise `documentsSubfolder` of Documents (Documents itself when empty).
    QString chosen(const QString &documentsSubfolder = QString()) const;
};

// "C:\dadezeder\": a folder as the user's system writes it, with its closing separator.
QString shownFolder(const QString &folder);

// Writes an HTML export whole or not at all, creating its folder: UTF-8 with a byte order mark,
// so that a spreadsheet or a word processor reads Turkish letters right. False on failure, with
// the system's reason in *reason.
bool writeHtmlExport(const QString &file, const QString &html, QString *reason);
