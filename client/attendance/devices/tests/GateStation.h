#pragma once

// The punch clock of a gate station's tests and benchmarks: it reads the
// settings window the lock driver reads.
#include "../../punch/tests/PunchTestSupport.h"

#include <ParaFrm.h>

struct ParaEnv : PunchTestEnv
{
    explicit ParaEnv(ParaFrm &p) : para(p) {}
    QString setting(const QString &control) const override { return para.value(control); }
    void setSetting(const QString &control, const QString &value) override { para.setValue(control, value); }
    ParaFrm &para;
};
