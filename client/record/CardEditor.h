#pragma once

#include <EmployeeEditor.h>

#include <memory>

// The card-mode record window as the employee list's editor.
std::unique_ptr<EmployeeEditor> MakeCardEditor();

// An editor factory that makes the card editor for card mode and leaves the
// other modes to `others` (nullptr when it is empty).
EditorFactory CardEditorFactory(EditorFactory others = {});
