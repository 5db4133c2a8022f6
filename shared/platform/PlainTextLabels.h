#pragma once

class QCoreApplication;
class QLabel;

// Labels show their text as typed: a label left to guess its format takes a
// name like "<b>x</b>" for markup, and an "<img src=…>" held in a record
// would make it read a file. From the call on, every label of the program is
// made plain text when it is first polished, before it is shown; a label
// that draws markup of its own (never data) says so with AllowRichText.
void KeepLabelsPlain(QCoreApplication &app);
void AllowRichText(QLabel *label);
