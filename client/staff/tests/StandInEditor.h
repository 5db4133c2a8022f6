#pragma once

// The least record editor that keeps the hand-over: the test sets the record
// the operator "typed" and closes the editor with or without saving.
#include <ClientTagText.h>
#include <EmployeeEditor.h>

#include <QTimer>
#include <QWidget>

class StandInEditor : public QWidget, public EmployeeEditor
{
public:
    QWidget *window() override { return this; }
    void setLuru(const QString &name) override { luru = name; }
    QString tag() const override { return m_tag; }
    void setTag(const QString &tag) override { m_tag = tag; }
    void SetYgxx(const QString &record) override
    {
        loaded = record;
        typed = record;
        m_number = ClientGetTagValue(record, u"编号"_qs);
        m_department = ClientGetTagValue(record, u"所在部门"_qs);
    }
    QString GetYgxx() override { return ClientSetTagValue(typed, u"编号"_qs, m_number); }
    QString YgBh() const override { return m_number; }
    void setYgBh(const QString &number) override { m_number = number; }
    QString Ygbm() const override { return m_department; }
    void setYgbm(const QString &department) override { m_department = department; }
    void setHiddenHandler(std::function<void()> handler) override { m_hidden = std::move(handler); }

    // What the operator enters, then the close with the save answer.
    void type(const QString &record)
    {
        typed = record;
        m_number = ClientGetTagValue(record, u"编号"_qs);
        m_department = ClientGetTagValue(record, u"所在部门"_qs);
    }
    void closeEditor(bool save)
    {
        if (!save) {
            m_tag.clear();
            m_number.clear();
            m_department.clear();
        }
        hide();
        if (m_hidden)
            m_hidden();
    }

    QString luru;
    QString loaded;
    QString typed;

private:
    QString m_tag;
    QString m_number;
    QString m_department;
    std::function<void()> m_hidden;
};

// Installs a factory whose editors run `operate` once they are shown.
inline EditorFactory StandInFactory(std::function<void(StandInEditor &)> operate, EditorMode *lastMode = nullptr)
{
    return [operate, lastMode](EditorMode mode) -> std::unique_ptr<EmployeeEditor> {
        if (lastMode)
            *lastMode = mode;
        auto editor = std::make_unique<StandInEditor>();
        StandInEditor *raw = editor.get();
        QTimer::singleShot(0, raw, [raw, operate] { operate(*raw); });
        return editor;
    };
}
