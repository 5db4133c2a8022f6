#pragma once

#include <EmployeeEditor.h>

#include <memory>

class frmYgEdit;

// The table editor as the employee list drives a record editor.
class TableModeEditor : public EmployeeEditor
{
public:
    TableModeEditor();
    ~TableModeEditor() override;

    QWidget *window() override;
    void setLuru(const QString &name) override;
    QString tag() const override;
    void setTag(const QString &tag) override;
    void SetYgxx(const QString &record) override;
    QString GetYgxx() override;
    QString YgBh() const override;
    void setYgBh(const QString &number) override;
    QString Ygbm() const override;
    void setYgbm(const QString &department) override;
    void setHiddenHandler(std::function<void()> handler) override;

    frmYgEdit &form() { return *m_form; }

private:
    std::unique_ptr<frmYgEdit> m_form;
};

// The factory the employee list takes: the table editor for table mode,
// whatever `cardEditor` makes for card mode.
EditorFactory TableModeFactory(EditorFactory cardEditor);
