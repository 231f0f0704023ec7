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
#include "par2ztt/messages.h"
#include "par2ztt/template_document.h"

using pardb::ParDatabase;

using outside::CatalogDirectory;
using outside::CKoXml;
using outside::CPath;
using outside::kKoXmlOk;
using outside::KoXmlRetc;

namespace par2ztt {

namespace {

// Merges the first auxiliary file that loads. When none does, each file
// tried follows the message with the reason it did not load, so a user
// knows which name to give the file, or what to mend in it.
void MergeAuxiliaryFile(const std::string& catalogDir, const std::string& auxDir,
                        const DeviceVersion& version, CKoXml* doc, std::ostream& out) {
  std::string reasons;
  for (const std::string& file : AuxiliaryFileNames(catalogDir + auxDir + "/", version)) {
    CKoXml aux("version='1.0'");
    if (aux.Load(file) == kKoXmlOk) {
      MergeAuxiliary(doc->Document().document_element(), aux.Document().document_element());
      return;
    }
    reasons += kMessagePrefix + aux.LastError() + "\n";
  }
  out << "\nAuxiliar file not found.\n" << reasons;
}

// Why a destination is none of the three kinds, after the fixed message.
std::string InvalidDestinationReason(const std::string& destination) {
  std::error_code ec;
  const std::string what = std::filesystem::exists(destination, ec)
                               ? "' is no folder and does not end in .ztt or .xml"
                               : "' does not exist and does not end in .ztt or .xml";
  return kMessagePrefix + ("destination '" + destination + what);
}

// Deletes the catalog's cache so the catalog rebuilds itself. A cache that
// stays makes the catalog show the old template list, so the user hears why.
void DeleteCache(const std::string& catalogDir, std::ostream& out) {
  const outside::CacheDeletion deletion = outside::DeleteCatalogCaches(catalogDir);
  for (const std::string& failure : deletion.failures) {
    out << kMessagePrefix << "catalog cache not deleted: " << failure << "\n";
  }
}

}  // namespace

int WriteTemplate(const ParDatabase& db, const TemplateJob& job, std::ostream& out) {
  const std::string baseName = ParBaseName(job.parFile);
  DeviceVersion version;
  std::string error;
  if (!DescribeVersion(db, job.parFile, &version, &error)) {
    out << kMessagePrefix << error << "\n";
    return -2;
  }
  CKoXml doc("version='1.0' encoding='UTF-8'");
  if (const int built = BuildTemplateDocument(db, baseName, version, &doc); built != 0) {
    return built;
  }

  const std::string catalogDir = CatalogDirectory(job.toolsRoot);
  Destination destination = ClassifyDestination(job.destination, baseName);
  // Without the root every catalog path below would quietly start at the top
  // of the file system; the run goes on as before, but the user learns why.
  const bool usesToolsRoot =
      destination.kind == DestinationKind::kConfigFile || !job.zteFolder.empty() || job.deleteCache;
  if (job.toolsRoot.empty() && usesToolsRoot && destination.kind != DestinationKind::kInvalid) {
    out << kMessagePrefix << outside::ToolsRootUnsetMessage() << "; the catalog folder is taken as "
        << catalogDir << "\n";
  }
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
        out << "Fatal Error: can not load XML config file !\n"
            << kMessagePrefix << config.Message() << "\n";
        return kConfigNotLoaded;
      }
      MergeAuxiliaryFile(catalogDir, config.config.auxDir, version, &doc, out);
      destination.outputFolder = ConfigOutputFolder(catalogDir, config.config.outputDir);
      destination.outputFile = destination.outputFolder + baseName + ".ztt";
      edsTool = config.config.edsTool;
      break;
    }
    case DestinationKind::kInvalid:
      out << "\nInvalid destination specified\n"
          << InvalidDestinationReason(job.destination) << "\n";
      return -2;
  }

  out << "Output dir is " << destination.outputFolder << "\n";
  if (const KoXmlRetc stored = doc.Store(destination.outputFile); stored != kKoXmlOk) {
    out << kMessagePrefix << doc.LastError() << "\n";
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
  if (job.deleteCache) DeleteCache(catalogDir, out);
  return 0;
}

}  // namespace par2ztt
