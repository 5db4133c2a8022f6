#pragma once

#include <QString>

// Print formats: tagged texts that place numbered cells (frames, texts,
// lines) in sections of a page. The caller reads them from the print-format
// database ("员工信息打印格式.qex": the chosen format's item and the item
// "纸张") and hands the item contents here as plain text.

inline constexpr qsizetype kFormatTextLimit = 128000; // longer texts read as empty

QString FmtTagValue(const QString &text, const QString &tag);
QString FmtTagValueOr(const QString &text, const QString &tag, const QString &fallback);
QString FmtMacros(const QString &text);

struct PaperSetting
{
    float width = 42.0f, height = 27.9f;
    float left = 1.0f, right = 1.0f, top = 1.0f, bottom = 1.0f;
};

void FmtPaper(const QString &paperText, float &width, float &height, float &left, float &right, float &top,
              float &bottom);
PaperSetting FmtPaper(const QString &paperText);

void FmtSection(const QString &formatText, float &y, const QString &sectionName);
void FmtItem(int cellNumber, const QString &text, const QString &formatText, float y, float &height,
             const QString &sectionName);

void PrintCell(const QString &word, float x, float y, float width, float height, const QString &text,
               QString &fontName, float fontSize, int bold, qint32 fillColour, int lineWidth);

// Forgets the values cells inherit from the cell drawn before (tests).
void FmtResetInherited();
