// The catalog's windows on Qt: the loading window, the catalog dialog, the
// embedded views and program error boxes. Windows need a QApplication; a
// host without one gets no loading window and a clear error from Select.
#pragma once

#include <memory>

#include "base/prompts.h"
#include "devicecatalog/catalog_ui.h"

namespace devicecatalog {

class QtCatalogUi : public CatalogUi {
 public:
  QtCatalogUi();
  ~QtCatalogUi() override;

  std::unique_ptr<LoadingIndicator> ShowLoadingWindow() override;
  SelectResult RunDialog(std::int32_t mask, const automation::DocumentPtr& document,
                         const automation::NodeList& nodes) override;
  std::unique_ptr<EmbeddedCatalogView> CreateView(bool tree,
                                                  const std::string& common_image_path) override;
  base::Prompts& Prompts() override { return prompts_ ? *prompts_ : *own_prompts_; }
  void QuitHost(int code) override;

  // Program error boxes are asked through `prompts` (tests); null: message
  // boxes.
  void SetPrompts(base::Prompts* prompts) { prompts_ = prompts; }

 private:
  std::unique_ptr<base::Prompts> own_prompts_;
  base::Prompts* prompts_ = nullptr;
};

// The instance InstallCatalogUi installs (it lives as long as the process).
QtCatalogUi& TheQtCatalogUi();

}  // namespace devicecatalog
