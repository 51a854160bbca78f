// What every benchmark program's main does: a headless application, then Google Benchmark.
#pragma once
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>

// Runs the registered benchmarks inside an application of type `Aplicacao`; `antesDoFim` runs
// while the application still exists (to free the windows a benchmark kept).
template <typename Aplicacao>
int RodaBenchmarks(int argc, char** argv, const std::function<void()>& antesDoFim = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the browsers need it before the application
    Aplicacao app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (antesDoFim)
        antesDoFim();
    return 0;
}
