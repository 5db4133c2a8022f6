#include "CardEditor.h"

#include "frmManRecord.h"

#include <QLineEdit>

namespace {

class CardEditor : public EmployeeEditor
{
public:
    QWidget *window() override { return &m_window; }
    void setLuru(const QString &name) override { m_window.ctl<QLineEdit>(u"Luru"_qs)->setText(name); }
    QString tag() const override { return m_window.Tag(); }
    void setTag(const QString &tag) override { m_window.setTag(tag); }
    void SetYgxx(const QString &record) override { m_window.SetYgxx(record); }
    QString GetYgxx() override { return m_window.GetYgxx(); }
    QString YgBh() const override { return m_window.inputText(u"YgBh"_qs); }
    void setYgBh(const QString &number) override { m_window.setInputText(u"YgBh"_qs, number); }
    QString Ygbm() const override { return m_window.inputText(u"Ygbm"_qs); }
    void setYgbm(const QString &department) override { m_window.setInputText(u"Ygbm"_qs, department); }
    void setHiddenHandler(std::function<void()> handler) override
    {
        QObject::disconnect(m_connection);
        m_connection = QObject::connect(&m_window, &frmManRecord::closedByOperator, &m_window, std::move(handler));
    }

private:
    frmManRecord m_window;
    QMetaObject::Connection m_connection;
};

} // namespace

std::unique_ptr<EmployeeEditor> MakeCardEditor()
{
    return std::make_unique<CardEditor>();
}

EditorFactory CardEditorFactory(EditorFactory others)
{
    return [others](EditorMode mode) -> std::unique_ptr<EmployeeEditor> {
        if (mode == EditorMode::Card)
            return MakeCardEditor();
        return others ? others(mode) : nullptr;
    };
}
