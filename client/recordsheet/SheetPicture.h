#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

// The printed form "员工个人信息表" the sheet's inputs stand on: caption cells
// with their texts and the ruled cells the inputs fill.
class SheetPicture : public QWidget
{
    Q_OBJECT
public:
    explicit SheetPicture(QWidget *parent = nullptr);

    void addCaption(const QRect &cell, const QString &text);
    void addField(const QRect &cell);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Caption
    {
        QRect cell;
        QString text;
    };
    QList<Caption> m_captions;
    QList<QRect> m_fields;
};
