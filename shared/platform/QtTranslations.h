#pragma once

class QCoreApplication;

// Qt's own texts (the standard buttons of message boxes, the file and print
// dialogs, the multimedia and serial-port failure texts) in Chinese, as the
// operators read everything else. Loads qtbase, qtmultimedia and qtserialport
// from Qt's translations folder; returns how many were installed. A machine
// without the translations keeps Qt's English texts.
int InstallQtChineseTranslations(QCoreApplication &app);
