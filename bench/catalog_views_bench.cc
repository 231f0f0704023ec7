// Filling the catalog's list and tree views with 10,000 deviceinfo nodes,
// against filling a plain QTreeWidget with the same texts (prepared before
// the clock runs). Each fill replaces the previous one and ends with one
// paint of the window, so work a view defers to painting is counted.
// bench/catalog_views_bench.sh prints the ratios.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "devicecatalog/ui/catalog_list.h"
#include "devicecatalog/ui/catalog_tree.h"
#include "devicecatalog/ui/view_dump.h"

namespace {

// Shared by the plain widget and both catalog views: their times can be compared only while they
// show the same number of devices.
constexpr int kDevices = 10000;

// Answers the views without a host application: texts come back untranslated, and there is no
// catalog folder, dispatch object or popup menu.
class PlainServices : public devicecatalog::CatalogViewServices {
 public:
  std::string Translate(const std::string& text) override { return text; }
  std::string CatalogRoot() const override { return {}; }
  std::uint32_t TransparentColor() const override { return 0xC0C0C0; }
  automation::DispatchPtr HostDispatch() const override { return nullptr; }
  std::string PopupMenuName() const override { return {}; }
};

// 10,000 default versions in 20 groups of 5 subgroups each.
automation::NodeList Catalog() {
  auto document = std::make_shared<pugi::xml_document>();
  pugi::xml_node device = document->append_child("catalog").append_child("device");
  for (int i = 0; i < kDevices; ++i) {
    pugi::xml_node info = device.append_child("deviceinfo");
    std::string n = std::to_string(i);
    info.append_attribute("caption") = ("Device " + n).c_str();
    info.append_attribute("version") = "1.0";
    info.append_attribute("maxversion") = "1.9";
    info.append_attribute("deviceid") = (std::to_string(1000 + i)).c_str();
    info.append_attribute("id") = i + 1;
    info.append_attribute("isDefaultVersion") = "1";
    // For i = 27 this gives "Group 7\Sub 2", next to the caption "Device 27", deviceid 1027 and id
    // 28.
    info.append_attribute("location") =
        ("Group " + std::to_string(i % 20) + "\\Sub " + std::to_string(i % 5)).c_str();
    info.append_child("description").text() = ("Description of device " + n).c_str();
  }
  // The selected nodes are only handles into the document's tree, so the list is given the shared
  // pointer that owns the tree along with them.
  return automation::NodeList(document, document->select_nodes("//deviceinfo"));
}

const automation::NodeList& Nodes() {
  // Built on the first call and then kept, so the fills being compared read one and the same
  // document.
  static const automation::NodeList nodes = Catalog();
  return nodes;
}

struct Window {
  QWidget host;
  Window() {
    // Constructing the layout with the host as parent installs it there; without it host.layout()
    // in Show() would be null.
    new QVBoxLayout(&host);
    host.resize(800, 600);
  }
  void Show(QWidget* view) {
    host.layout()->addWidget(view);
    host.show();
    // Delivers the pending show and layout events now, so that they do not fall into the first
    // timed round.
    QApplication::processEvents();
  }
};

void BM_PlainTreeWidget(benchmark::State& state) {
  std::vector<QStringList> rows;
  for (const pugi::xpath_node& node : Nodes().nodes()) {
    pugi::xml_node info = node.node();
    rows.push_back({QString::fromUtf8(info.attribute("caption").value()),
                    QString::fromUtf8(info.attribute("version").value()),
                    QString::fromUtf8(info.attribute("maxversion").value()),
                    QString::fromUtf8(info.child("description").text().get()),
                    QString::fromUtf8(info.attribute("deviceid").value())});
  }
  Window window;
  // Created without a parent and not deleted here: Show() adds it to the host's layout, which
  // makes the host its owner.
  auto* widget = new QTreeWidget;
  widget->setColumnCount(5);
  window.Show(widget);
  for (auto _ : state) {
    // The widget owns the items of the previous round, so deleting them is part of the measured
    // time.
    widget->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(kDevices);
    for (const QStringList& row : rows) items.append(new QTreeWidgetItem(row));
    // Handing over the whole list makes this one insertion for the view instead of 10,000.
    widget->addTopLevelItems(items);
    // grab() paints the host and its children at once, without waiting for the event loop.
    benchmark::DoNotOptimize(window.host.grab());
  }
}
BENCHMARK(BM_PlainTreeWidget)->Unit(benchmark::kMillisecond);

// Serves the list and the tree alike, which need only offer the same member names. CreateView()
// has to come before Show(), since it makes the widget that GetViewWindow() returns. The window is
// local, so it is destroyed before the view object, which belongs to the caller.
template <class View>
void FillView(benchmark::State& state, View& view) {
  Window window;
  view.CreateView(&window.host, 0);
  view.m_bAllVersions = false;
  window.Show(view.GetViewWindow());
  for (auto _ : state) {
    view.FillView(Nodes(), "");
    benchmark::DoNotOptimize(window.host.grab());
  }
}

void BM_CatalogList(benchmark::State& state) {
  PlainServices services;
  devicecatalog::CCatalogList list(services);
  FillView(state, list);
}
BENCHMARK(BM_CatalogList)->Unit(benchmark::kMillisecond);

void BM_CatalogTree(benchmark::State& state) {
  PlainServices services;
  devicecatalog::CCatalogTree tree(services, "");
  FillView(state, tree);
}
BENCHMARK(BM_CatalogTree)->Unit(benchmark::kMillisecond);

// The tree's dump of one device whose location nests `state.range(0)`
// groups: the location is cut, so the time stays that of a shallow tree.
void BM_CatalogTreeDumpDeepLocation(benchmark::State& state) {
  auto document = std::make_shared<pugi::xml_document>();
  pugi::xml_node info = document->append_child("catalog").append_child("deviceinfo");
  std::string location;
  // Each level adds two characters, so 3 levels give "g\g\g\" and the largest argument a location
  // of 200,000 characters.
  for (int64_t level = 0; level < state.range(0); ++level) location += "g\\";
  info.append_attribute("caption") = "Deep";
  info.append_attribute("isDefaultVersion") = "1";
  info.append_attribute("location") = location.c_str();
  const automation::NodeList nodes(document, document->select_nodes("//deviceinfo"));
  PlainServices services;
  devicecatalog::CCatalogTree tree(services, "");
  Window window;
  tree.CreateView(&window.host, 0);
  window.Show(tree.GetViewWindow());
  std::size_t dump_bytes = 0;
  for (auto _ : state) {
    tree.FillView(nodes, "");
    // Filling and dumping are timed together; the size is kept from the last round, to be reported
    // beside the time.
    dump_bytes = devicecatalog::DumpViewText(tree).size();
    benchmark::DoNotOptimize(dump_bytes);
  }
  state.counters["dump_bytes"] = static_cast<double>(dump_bytes);
}
// The argument of 64 gives the shallow tree that the two deeper ones are measured against.
BENCHMARK(BM_CatalogTreeDumpDeepLocation)
    ->Arg(64)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to precede QApplication, which chooses its platform plugin when constructed. A value
  // already set in the environment is kept, so the benchmark can also run on a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Widgets need this object to exist first. It also removes the options Qt knows from argv before
  // the benchmark library reads the rest.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
