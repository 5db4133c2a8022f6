#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// The hand-over between the employee list and a record editor (card mode or
// table mode). The list sets the operator's name and the signal text, loads
// the stored record for a modification and shows the editor modeless, owned
// by the list. When the operator closes the editor it asks whether to save;
// on No it empties its signal text, number and department; either way it
// hides and calls the hidden handler, and the list then takes the result
// with GetYgxx, YgBh and Ygbm and unloads the editor.
class EmployeeEditor
{
public:
    virtual ~EmployeeEditor() = default;

    // The editor's window; the list shows it owned by itself.
    virtual QWidget *window() = 0;
    // 录入员: the operator's name, written into the entries the editor adds.
    virtual void setLuru(const QString &name) = 0;
    // " " for a new employee, the stored record text for a modification;
    // "" after the operator declined to save.
    virtual QString tag() const = 0;
    virtual void setTag(const QString &tag) = 0;
    virtual void SetYgxx(const QString &record) = 0;
    // The record built from the controls (an empty 工号 takes the 编号).
    virtual QString GetYgxx() = 0;
    virtual QString YgBh() const = 0;
    virtual void setYgBh(const QString &number) = 0;
    virtual QString Ygbm() const = 0;
    // The department a new employee starts in: the one the list shows.
    virtual void setYgbm(const QString &department) = 0;
    // Called once the editor has hidden itself after the operator closed it.
    virtual void setHiddenHandler(std::function<void()> handler) = 0;
};

enum class EditorMode { Card, Table }; // frmManRecord, frmYgEdit

// Makes a fresh editor for one add or modification; nullptr when no editor
// of that mode is built into the program.
using EditorFactory = std::function<std::unique_ptr<EmployeeEditor>(EditorMode mode)>;
