#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The recording half of the print engine: a job is described page by page and
// every call becomes lines of the job file "_$$_TEMP.TMP" in the program's work
// folder. The replay (preview and printer) reads nothing but that file.
//
// Positions given to the primitives are centimetres from the top-left corner of
// the printable area; the job file holds page twips, 567 to the centimetre.

inline constexpr double kTwipsPerCm = 567.0;
inline constexpr int kBufferFlushAt = 1990; // lines held before the buffer goes to the file

// Text measurement on the preview's canvas, in twips. The real one measures with
// the platform's fonts; a test may install fixed metrics so that a recorded job
// does not depend on the fonts of the machine.
class PrintMetrics
{
public:
    virtual ~PrintMetrics() = default;
    // Sets the font; name and size are replaced by what the canvas uses.
    virtual void setFont(QString &name, float &size, bool bold) = 0;
    virtual double textWidth(const QString &text) = 0;
    virtual double textHeight(const QString &text) = 0;
};

// Measures at 1440 dots per inch, so that a pixel is a twip.
class CanvasMetrics : public PrintMetrics
{
public:
    CanvasMetrics();
    ~CanvasMetrics() override;
    void setFont(QString &name, float &size, bool bold) override;
    double textWidth(const QString &text) override;
    double textHeight(const QString &text) override;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The jobs name the faces of the system's home platform ("黑体", "宋体" and
// others); they are mapped once onto the Chinese faces installed here, so
// texts are measured and drawn with the same face.
void installPrintFaceSubstitutes();

// Recording state: one set for the whole program.
struct PrintState
{
    float paperWidth = 21.0f;
    float paperHeight = 29.7f;
    float leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    QString defFontName;
    float defFontSize = 0;
    QString jobFileName;
    QStringList buffer;
    QString headLeft, headRight, tailLeft, tailRight;
    bool writeFailed = false; // lines of this job could not be written to its file

    float printableWidth() const { return paperWidth - leftMargin - rightMargin; }
    float printableHeight() const { return paperHeight - topMargin - bottomMargin; }
};

PrintState &printState();
PrintMetrics &printMetrics();
// Replaces the measuring canvas (tests); nullptr restores the real one.
void setPrintMetrics(std::unique_ptr<PrintMetrics> metrics);

// Numbers as the job file holds them: decimal, no exponent, a fraction only
// when there is one, at single precision.
QString PrintNumber(double value);

// The work folder with a trailing separator, taken anew at every use.
QString WorkDir();
// The job file of the current job.
QString PrintJobPath();
// What the operator is told when the job file cannot be written.
QString PrintWriteFailedText();

void PrintInit(float paperWidth, float paperHeight);
void PrintMargin(float left, float right, float top, float bottom);
void PrintDefFont(const QString &fontName, float fontSize);
void PrintPageHead(const QString &leftText, const QString &rightText);
void PrintPageTail(const QString &leftText, const QString &rightText);
void PrintCmdOut(const QString &line);
void PrintClearTmp();
void PrintReset();

// Measurement (twips).
int PrintTextWidth(const QString &text, QString &fontName, float &fontSize, int bold);
int PrintTextHeight(const QString &text, QString &fontName, float &fontSize, int bold);
void PrintSetFont(QString &fontName, float &fontSize);

// Horizontal text; y is the vertical centre of the text.
void PrintInLeft(float x, float y, const QString &text, const QString &fontName, float fontSize, int bold);
void PrintInRight(float x, float y, const QString &text, const QString &fontName, float fontSize, int bold);
void PrintInCen(float x, float y, const QString &text, const QString &fontName, float fontSize, int bold);
void PrintInJustify(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold,
                    float width);

// Vertical text, characters stacked; x is the centre of the column.
void PrintVTop(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold);
void PrintVBottom(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold);
void PrintVCen(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold);
void PrintVJustify(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold,
                   float height);

// Shapes.
void PrintBox(float x1, float y1, float x2, float y2, int lineWidth);
void PrintFillBox(float x1, float y1, float x2, float y2, qint32 colour, const QString &style, int lineWidth);
void PrintLine(float x1, float y1, float x2, float y2, qint32 colour, int lineWidth);
