#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

// The second phase of printing: the job file read from its first line and
// carried out on a canvas, one page on the preview or a range on the printer.

// Canvas attributes last from command to command; nothing resets them at a
// page start. Each replay (a preview render, a print run) starts from a
// fresh state, so what it shows does not depend on what was shown before.
struct ReplayCanvasState
{
    QString fontName;
    float fontSize = 12;
    bool bold = false;
    float x = 0, y = 0;
    int fillStyle = 1;
    qint32 fillColour = 0;
    int lineWidth = 1;
    QImage picture; // the picture of the last "#img"; empty when it could not be read
};

// One canvas the commands are carried out on. Coordinates are paper twips;
// the painter's transform maps them to the device.
struct ReplayCanvas
{
    QPainter *painter = nullptr;
    ReplayCanvasState *state = nullptr;
    bool preview = false; // the preview draws "#background" and paints shapes with a mask pen
};

// Page boundaries as the reader meets them; each returns false to end the
// reading. drawing() tells whether the current page reaches the canvas.
struct ReplayPages
{
    std::function<bool()> startPage;
    std::function<bool()> endPage;
    std::function<bool()> drawing;
    std::function<void()> afterCommand;
};

// Reads the job file at path and applies its commands. A missing file or one
// that ends inside a command simply ends the reading. Only commands break
// pages: a text argument "#startpage" is a text.
void ReplayJob(const QString &path, ReplayCanvas &canvas, const ReplayPages &pages);

// The colour of a colour number (red + 256 * green + 65536 * blue).
QColor ReplayColour(qint32 number);

float PrintVal(const QString &text);
bool PrintLoadImg(const QString &filePath);
// Lets window messages run when 0.3 s have passed since it last did.
void PrintYield();

// Stops a print run at the next page boundary; set when the print dialog closes.
extern bool PrintAbort;

// The platform's current printer, which the set-up dialogs change and every
// print run uses.
QPrinter &currentPrinter();
// Whether a printer is installed; tests replace the check (nullptr restores it).
bool printerAvailable();
void setPrinterAvailableCheck(std::function<bool()> check);
// Called at the beginning of each page of a print run after messages have
// run (tests watch the run and stop it from here).
void setPrintPageHook(std::function<void(int page)> hook);

// Sends pages first..last of the job to the current printer as one document.
void PrintPages(int firstPage, int lastPage);
// Sets the print dialog's progress bar for the page that begins; returns the
// fraction of the range reached.
double PrintProgress(int firstPage, int lastPage, int page);
