#include "par2ztt/template_writer.h"

#include <filesystem>
#include <system_error>

#include "outside/ko_xml.h"
#include "outside/path.h"
#include "outside/tools_root.h"
#include "par2ztt/arguments.h"
#include "par2ztt/conversion_config.h"
#include "par2ztt/destination.h"
#include "par2ztt/device_version.h"
#include "par2ztt/follow_up_steps.h"
#include "par2ztt/merge_auxiliary.h"
#include "par2ztt/template_document.h"

using pardb::ParDatabase;

using outside::CatalogDirectory;
using outside::CKoXml;
using outside::CPath;
using outside::kKoXmlOk;
using outside::KoXmlRetc;

namespace par2ztt {

namespace {

// Merges the first auxiliary file that loads. When none does, the reasons
// of those that exist but do not load follow the message, so a user can
// mend them.
void MergeAuxiliaryFile(const std::string& catalogDir, const std::string& auxDir,
                        const DeviceVersion& version, CKoXml* doc, std::ostream& out) {
  std::string reasons;
  for (const std::string& file : AuxiliaryFileNames(catalogDir + auxDir + "/", version)) {
    CKoXml aux("version='1.0'");
    if (aux.Load(file) == kKoXmlOk) {
      MergeAuxiliary(doc->Document().document_element(), aux.Document().document_element());
      return;
    }
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) reasons += aux.LastError() + "\n";
  }
  out << "\nAuxiliar file not found.\n" << reasons;
}

}  // namespace

int WriteTemplate(const ParDatabase& db, const TemplateJob& job, std::ostream& out) {
  const std::string baseName = ParBaseName(job.parFile);
  DeviceVersion version;
  std::string error;
  if (!DescribeVersion(db, job.parFile, &version, &error)) {
    out << error << "\n";
    return -2;
  }
  CKoXml doc("version='1.0' encoding='UTF-8'");
  if (const int built = BuildTemplateDocument(db, baseName, version, &doc); built != 0) {
    return built;
  }

  const std::string catalogDir = CatalogDirectory(job.toolsRoot);
  Destination destination = ClassifyDestination(job.destination, baseName);
  std::string edsTool;
  switch (destination.kind) {
    case DestinationKind::kFolder:
    case DestinationKind::kTemplateFile:
      break;
    case DestinationKind::kConfigFile: {
      out << "Using XML config file " << destination.pathName << "\n";
      const ConversionConfigResult config =
          ReadConversionConfig(destination.pathName, version.name, version.text);
      if (!config.ok) {
        out << "Fatal Error: can not load XML config file !\n" << config.Message() << "\n";
        return kConfigNotLoaded;
      }
      MergeAuxiliaryFile(catalogDir, config.config.auxDir, version, &doc, out);
      destination.outputFolder = ConfigOutputFolder(catalogDir, config.config.outputDir);
      destination.outputFile = destination.outputFolder + baseName + ".ztt";
      edsTool = config.config.edsTool;
      break;
    }
    case DestinationKind::kInvalid:
      out << "\nInvalid destination specified\n";
      return -2;
  }

  out << "Output dir is " << destination.outputFolder << "\n";
  if (const KoXmlRetc stored = doc.Store(destination.outputFile); stored != kKoXmlOk) {
    out << doc.LastError() << "\n";
    return stored;
  }
  out << "ZTT saved as  " << destination.outputFile << "\n";

  const FollowUpInput followUp{job.toolsRoot,
                               catalogDir,
                               CPath::Native(job.parFile, false, true).PathName(),
                               baseName,
                               destination.outputFolder,
                               destination.outputFile,
                               version.name};
  if (!edsTool.empty()) RunEdsSteps(followUp, edsTool, out);
  if (!job.zteFolder.empty()) RunConfigurationStep(followUp, job.zteFolder, out);
  if (job.deleteCache) outside::DeleteCatalogCaches(catalogDir);
  return 0;
}

}  // namespace par2ztt
