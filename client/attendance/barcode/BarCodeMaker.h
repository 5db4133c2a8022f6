#pragma once

#include <QImage>
#include <QWidget>

class BarCodeCtrl;
class QLabel;
class QLineEdit;

// Turns a text into a barcode picture. The caller sets the tag to the file to
// write (employee number & ".BMP"; empty: no file), shows the window and writes
// the text, "*" & number & "*", into BarCode(). When that returns, the
// picture is drawn, on the clipboard as a bitmap and saved, and the box is
// empty again. A text the code cannot carry draws nothing and makes no file
// (a picture that scans as another number would identify someone else). The
// file is written into the output folder under the tag itself; a tag that is
// not a plain file name (it names a folder) is refused like such a text.
class BarCodeMaker : public QWidget
{
    Q_OBJECT
public:
    explicit BarCodeMaker(const QString &outputFolder, QWidget *parent = nullptr);

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    QString outputFolder() const { return m_outputFolder; }
    // Where a tag's file goes: inside the output folder; "" for a tag that
    // is not a plain file name.
    QString outputFile(const QString &tag) const;

    // Whether the last text written made its file.
    bool fileSaved() const { return m_fileSaved; }
    // Why the last text written made no picture: the message for the
    // operator when the code cannot carry it, else empty.
    QString refusal() const { return m_refusal; }
    // What a caller tells the operator after writing "*number*" with the
    // tag number & ".BMP": the file made, the text refused, or the file
    // that could not be written.
    QString resultMessage(const QString &number) const;

    QLineEdit *BarCode() const { return m_barCode; }
    QLabel *Picture1() const { return m_picture1; }
    BarCodeCtrl *BarCodeCtrl1() const { return m_barCodeCtrl1; }

private:
    void BarCode_Change(const QString &text);
    QImage CopyToClipboard(QWidget *p);
    void SavePic(const QString &file);

    QLineEdit *m_barCode;
    QLabel *m_picture1;
    BarCodeCtrl *m_barCodeCtrl1;
    QString m_outputFolder;
    QString m_tag;
    bool m_fileSaved = false;
    QString m_refusal;
};

// A name that stands for one file in a folder: no separator, no drive, no
// wildcard, not "." or "..".
bool IsPlainFileName(const QString &name);

// The record editors' barcode button: writes the picture of "*number*" as
// "number.BMP" into the current folder, where the operator is told to find
// it for printing, and returns the message that names the file and the
// folder, or says that it could not be written (`saved` tells which).
QString WriteEmployeeBarcode(const QString &number, QWidget *owner, bool *saved = nullptr);
