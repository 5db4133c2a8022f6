#include "TableModeEditor.h"

#include "frmYgEdit.h"

#include <QLineEdit>

TableModeEditor::TableModeEditor()
    : m_form(std::make_unique<frmYgEdit>())
{
}

TableModeEditor::~TableModeEditor()
{
    // The caller's final unload: the hidden window goes, with its own photo
    // copy.
    m_form->close();
}

QWidget *TableModeEditor::window()
{
    return m_form.get();
}

void TableModeEditor::setLuru(const QString &name)
{
    m_form->edit(QStringLiteral("Luru"))->setText(name);
}

QString TableModeEditor::tag() const
{
    return m_form->Tag();
}

void TableModeEditor::setTag(const QString &tag)
{
    m_form->setTag(tag);
}

void TableModeEditor::SetYgxx(const QString &record)
{
    m_form->SetYgxx(record);
}

QString TableModeEditor::GetYgxx()
{
    QString rec;
    m_form->GetYgxx(rec);
    return rec;
}

QString TableModeEditor::YgBh() const
{
    return m_form->shownText(QStringLiteral("YgBh"));
}

void TableModeEditor::setYgBh(const QString &number)
{
    m_form->setShownText(QStringLiteral("YgBh"), number);
}

QString TableModeEditor::Ygbm() const
{
    return m_form->shownText(QStringLiteral("Ygbm"));
}

void TableModeEditor::setYgbm(const QString &department)
{
    m_form->setShownText(QStringLiteral("Ygbm"), department);
}

void TableModeEditor::setHiddenHandler(std::function<void()> handler)
{
    m_form->setHiddenHandler(std::move(handler));
}

EditorFactory TableModeFactory(EditorFactory cardEditor)
{
    return [cardEditor](EditorMode mode) -> std::unique_ptr<EmployeeEditor> {
        if (mode == EditorMode::Table)
            return std::make_unique<TableModeEditor>();
        return cardEditor ? cardEditor(mode) : nullptr;
    };
}
