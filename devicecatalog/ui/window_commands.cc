// devicecatalog select and view on Qt. The dialog and the view live in the
// DeviceCatalog library; this side reaches them only through the catalog
// object and Qt's own classes, as any host does.
#include "devicecatalog/window_commands.h"

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "automation/dispatch_table.h"

namespace devicecatalog {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCancelled = 1;
constexpr int kExitUsage = 2;

// The control id the view gets in the host window.
constexpr int kViewControlId = 1000;
constexpr const char* kPopupMenuName = "CatalogMenu";

int Usage(const std::string& message) {
  std::cerr << "devicecatalog: " << message << "\n";
  return kExitUsage;
}

// "--mode 5", "--mode 0x405": a 32-bit mask, decimal or hexadecimal.
bool ParseMask(const std::string& text, std::int32_t* mask) {
  if (text.empty()) return true;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || value < 0 || value > 0xFFFFFFFFLL) return false;
  *mask = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return true;
}

// The host object a view calls back: "Translate" keeps the text,
// "ShowPopupMenu" prints its arguments.
class ToolHost : public automation::TableDispatch<ToolHost> {
 public:
  static const automation::DispatchTable<ToolHost>& Table() {
    static const auto table = automation::DispatchTable<ToolHost>()
                                  .Method(1, "Translate", &ToolHost::Translate)
                                  .Method(2, "ShowPopupMenu", &ToolHost::ShowPopupMenu);
    return table;
  }
  std::string Translate(const std::string& text) { return text; }
  void ShowPopupMenu(const std::string& menu, std::int32_t x, std::int32_t y) {
    std::cout << "ShowPopupMenu " << menu << " " << x << " " << y << std::endl;
  }
};

// The host's window: the embedded view above a strip that takes drops.
class HostWindow : public QWidget {
 public:
  HostWindow() {
    setWindowTitle("devicecatalog view");
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    drop_label_ = new QLabel("Drop a device here", this);
    drop_label_->setAlignment(Qt::AlignCenter);
    drop_label_->setFrameShape(QFrame::StyledPanel);
    drop_label_->setMinimumHeight(32);
    layout->addWidget(drop_label_);
    resize(720, 420);
  }

  void Embed(QWidget* view) {
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, view, 1);
    view->show();
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    std::cout << event->mimeData()->text().toStdString() << std::endl;
    event->acceptProposedAction();
  }

 private:
  QLabel* drop_label_;
};

// Dump and screenshot runs need no display.
void UseOffscreenPlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool SaveScreenshot(QWidget* window, const std::string& file) {
  if (window->grab().save(QString::fromStdString(file), "PNG")) return true;
  std::cerr << "devicecatalog: cannot write the screenshot " << file << "\n";
  return false;
}

// Once the catalog dialog shows and has painted, prints it or saves it and
// closes it. Nobody answers other boxes on the way (a program error):
// their text goes to standard error and they are dismissed.
void CaptureDialogWhenShown(bool dump, const std::string& screenshot, bool* failed) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    if (dialog->metaObject()->indexOfMethod("dumpText()") < 0) {
      std::cerr << dialog->property("text").toString().toStdString() << "\n";
      dialog->reject();
      return;
    }
    timer->stop();
    timer->deleteLater();
    if (dump) {
      QString text;
      QMetaObject::invokeMethod(dialog, "dumpText", Q_RETURN_ARG(QString, text));
      std::cout << text.toStdString();
    } else if (!SaveScreenshot(dialog, screenshot)) {
      *failed = true;
    }
    dialog->reject();
  });
  timer->start();
}

}  // namespace

WindowCommands::WindowCommands(CLI::App& app) {
  select_ = app.add_subcommand("select", "Show the catalog dialog; print the chosen version");
  view_ = app.add_subcommand("view", "Show the catalog view in a small host window");
  for (CLI::App* command : {select_, view_}) {
    command->add_option("--mode", mode_, "Behaviour mask, decimal or 0x hexadecimal");
    command->add_flag("--dump", dump_, "Print what the window shows instead of opening it");
    command->add_option("--screenshot", screenshot_, "Save the filled window as a PNG and exit");
  }
  select_->add_option("ARGS", arguments_, "[DIR] [XPATH]: catalog directory and XPath")
      ->expected(0, 2);
  view_->add_flag("--tree", tree_, "The tree view instead of the list");
  view_->add_flag("--small-icons", small_icons_, "16 x 16 images in the tree view");
  view_->add_flag("--all-versions", all_versions_, "Every version, not only default versions");
  view_->add_option("ARGS", arguments_, "[DIR] XPATH: catalog directory and XPath")
      ->required()
      ->expected(1, 2);
}

std::optional<int> WindowCommands::Run(int argc, char** argv, const CatalogLoader& load) {
  if (!*select_ && !*view_) return std::nullopt;
  std::int32_t mask = 0;
  if (!ParseMask(mode_, &mask)) return Usage("--mode needs a number, got '" + mode_ + "'");
  if (dump_ && !screenshot_.empty()) return Usage("--dump and --screenshot exclude each other");

  // select takes [DIR] [XPATH]: a single argument is the directory when one
  // of that name exists, else the XPath. view takes [DIR] XPATH.
  std::string dir;
  std::string xpath = *select_ ? "//deviceinfo" : "";
  if (arguments_.size() == 2) {
    dir = arguments_[0];
    xpath = arguments_[1];
  } else if (arguments_.size() == 1) {
    std::error_code ec;
    if (*select_ && std::filesystem::is_directory(arguments_[0], ec)) {
      dir = arguments_[0];
    } else {
      xpath = arguments_[0];
    }
  }

  if (dump_ || !screenshot_.empty()) UseOffscreenPlatform();
  QApplication app(argc, argv);
  std::shared_ptr<ICatalogInterface> catalog = load(dir);
  if (!catalog) return kExitCancelled;
  if (QueryResult nodes = catalog->Query(xpath); !nodes) return Usage(nodes.Message());

  if (*select_) {
    catalog->SetBehaviour(mask);
    bool failed = false;
    if (dump_ || !screenshot_.empty()) CaptureDialogWhenShown(dump_, screenshot_, &failed);
    const SelectResult chosen = catalog->Select(xpath);
    if (!chosen) {
      std::cerr << "devicecatalog: " << chosen.Message() << "\n";
      return kExitCancelled;
    }
    if (dump_ || !screenshot_.empty()) return failed ? kExitCancelled : kExitOk;
    if (!chosen.node) return kExitCancelled;
    chosen.node.get().node().print(std::cout, "  ");
    return kExitOk;
  }

  if (tree_) mask |= CAT_DLG_TREEVIEW;
  if (small_icons_) mask |= CAT_DLG_SMALLICONS;
  if (all_versions_) mask |= CAT_DLG_ALLVERSIONS;
  catalog->SetBehaviour(mask);
  catalog->SetPopupMenuName(kPopupMenuName);
  catalog->Init(std::make_shared<ToolHost>());
  HostWindow host;
  QWidget* view = catalog->GetCatalogListCtrl2(&host, kViewControlId);
  if (!view) return Usage("the catalog view could not be created");
  host.Embed(view);
  catalog->UpdateCatalogListCtrl(xpath);
  if (dump_) {
    std::cout << catalog->DumpView();
    return kExitOk;
  }
  host.show();
  if (!screenshot_.empty()) {
    QApplication::processEvents();
    return SaveScreenshot(&host, screenshot_) ? kExitOk : kExitCancelled;
  }
  return QApplication::exec();
}

}  // namespace devicecatalog
