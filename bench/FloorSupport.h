#pragma once

// The floors the benchmarks measure against: the same bytes decoded and the
// records of an item read once in-process.
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Calls each(record text) for every record of the item text, in order.
template <typename Each>
void ForEachRecordOf(const QString &item, Each each)
{
    for (qsizetype p = item.indexOf(u'<'); p >= 0;) {
        const qsizetype gt = item.indexOf(u'>', p);
        if (gt < 0)
            break;
        const QString close = QStringLiteral("</") + item.mid(p + 1, gt - p - 1) + u'>';
        const qsizetype end = item.indexOf(close, gt);
        if (end < 0)
            break;
        each(item.mid(gt + 1, end - gt - 1));
        p = item.indexOf(u'<', end + close.size());
    }
}

// A goal is judged on the median of this many rounds in one run.
constexpr int kGoalRounds = 5;

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median of three runs of the work, in milliseconds.
template <typename Work>
double MedianOfThreeMs(Work work)
{
    std::vector<double> times;
    for (int k = 0; k < 3; ++k) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

// Sizes measured turn about in one process. On a shared machine one process,
// or one minute, runs faster than the next by more than the linearity goal
// allows; when the half and the whole size take their runs in turn, both
// meet the same conditions and their ratio shows the code. enter() makes a
// case's fixture the current one (its server connected, the client's reply
// caches emptied) outside the timing; work() is one timed run.
struct TurnAbout
{
    std::function<void()> enter;
    std::function<void()> work;
};

// Each case's times over `rounds` rounds, in milliseconds; a round runs
// every case once, in order.
inline std::vector<std::vector<double>> TurnAboutRunsMs(const std::vector<TurnAbout> &cases, int rounds = kGoalRounds)
{
    std::vector<std::vector<double>> times(cases.size());
    for (int k = 0; k < rounds; ++k) {
        for (size_t c = 0; c < cases.size(); ++c) {
            if (cases[c].enter)
                cases[c].enter();
            QElapsedTimer t;
            t.start();
            cases[c].work();
            times[c].push_back(t.nsecsElapsed() / 1e6);
        }
    }
    return times;
}

// How much longer the whole size took than the half: the median of the
// rounds' ratios, each of two runs side by side, so a slow minute of the
// machine slows both sides of a ratio.
inline double MedianRatio(const std::vector<double> &whole, const std::vector<double> &half)
{
    std::vector<double> ratios;
    for (size_t k = 0; k < std::min(whole.size(), half.size()); ++k)
        if (half[k] > 0)
            ratios.push_back(whole[k] / half[k]);
    return Median(ratios);
}

// Each size's whole measurement (data, server, window and all) run `rounds`
// times, the sizes in turn as above; every size's runs, in the order of
// `sizes`.
template <typename Run>
auto RunsInTurn(const std::vector<int> &sizes, Run run, int rounds = kGoalRounds)
{
    std::vector<std::vector<decltype(run(0))>> runs(sizes.size());
    for (int k = 0; k < rounds; ++k)
        for (size_t s = 0; s < sizes.size(); ++s)
            runs[s].push_back(run(sizes[s]));
    return runs;
}

// One figure of every run.
template <typename Figures>
std::vector<double> FigureOf(const std::vector<Figures> &runs, double Figures::*figure)
{
    std::vector<double> v;
    for (const Figures &r : runs)
        v.push_back(r.*figure);
    return v;
}

// The median of one figure over runs.
template <typename Figures>
double MedianOf(const std::vector<Figures> &runs, double Figures::*figure)
{
    return Median(FigureOf(runs, figure));
}

// "  (1.98x the half)" for the ratio to the half size, with ", NOT LINEAR"
// past the goal of 2.2; empty without a half to compare with.
inline std::string HalfNote(double ratio)
{
    if (ratio <= 0)
        return {};
    char note[64];
    std::snprintf(note, sizeof note, "  (%.2fx the half%s)", ratio, ratio <= 2.2 ? "" : ", NOT LINEAR");
    return note;
}
