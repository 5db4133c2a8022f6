#pragma once

// The shell as the processing windows' tests give it: the program's default
// settings and a checking operator who may correct punches and absences.
#include "../../shell/tests/ShellTestEnv.h"

class ProcessingTestEnv : public TestShellEnv
{
public:
    ProcessingTestEnv()
    {
        ApplyDefaults(settings);
        op = u"检查员"_qs;
        rights = {u"考勤修订"_qs};
    }
};
