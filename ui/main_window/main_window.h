// ui/main_window/main_window.h — TFormKestrow, the program's one top-level
// window: the panels every view plugs into, the statistics strip, the
// status bar, and the engine it owns. The engine's news reaches it only
// through its TEngineBridge.
//
//   TKSApp app;
//   TFormKestrow window;      // engine threads started, observer installed
//   window.show();
//   QApplication::exec();     // closing asks first while a project runs
#pragma once

#include "ui/main_window/transfer_rate.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QSplitter;
class QWidget;

namespace ks {

class TEngineBridge;
class TKSEngine;

class TFormKestrow : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormKestrow(QWidget* parent = nullptr);
    ~TFormKestrow() override;

    TKSEngine& Engine() { return *m_engine; }
    // The window of the pass under way; null between passes.
    class TdlgProgress* PassProgress() const { return m_passProgress.get(); }
    TEngineBridge& Bridge() { return *m_bridge; }

    // What the program was started with, or what a second instance handed
    // over (see ui/app/command_line.h). A project file with "/RUN_NOW" is
    // marked to run now and left to the scheduler; the window comes forward.
    void OpenCommandParameters(const QStringList& parameters, const QString& workingFolder);

    // The statistics strip from the active project's counters; nothing
    // without an active project.
    void RefreshProjectStats();
    void ClearProjectLabels();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPanels();
    void BuildMenus();
    void ShowAbout();
    void ConnectPassProgress();
    void BuildStatisticsStrip();
    void ConnectBridge();
    void OnProjectChanged();
    void OnRunStarted(bool fresh);

    std::unique_ptr<TEngineBridge> m_bridge;
    std::unique_ptr<TKSEngine> m_engine;
    TTransferRateSeries m_rate;
    std::unique_ptr<class TdlgProgress> m_passProgress;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_statisticsLabel = nullptr;
    class TRateChart* m_rateChart = nullptr;
};

} // namespace ks
