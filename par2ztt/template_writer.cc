#include "par2ztt/template_writer.h"

#include <filesystem>
#include <system_error>

#include "base/tools_root.h"
#include "outside/ko_xml.h"
#include "outside/path.h"
#include "par2ztt/arguments.h"
#include "par2ztt/conversion_config.h"
#include "par2ztt/destination.h"
#include "par2ztt/device_version.h"
#include "par2ztt/follow_up_steps.h"
#include "par2ztt/merge_auxiliary.h"
#include "par2ztt/messages.h"
#include "par2ztt/template_document.h"

using pardb::ParDatabase;

using base::CatalogDirectory;
using outside::CKoXml;
using outside::CPath;
using outside::kKoXmlOk;
using outside::KoXmlRetc;

namespace par2ztt {

namespace {

// Merges the first auxiliary file that loads. When none does, each file
// tried follows the message with the reason it did not load, so a user
// knows which name to give the file, or what to mend in it.
void MergeAuxiliaryFile(const std::string& catalog_dir, const std::string& aux_dir,
                        const DeviceVersion& version, CKoXml* doc, std::ostream& out) {
  std::string reasons;
  for (const std::string& file : AuxiliaryFileNames(catalog_dir + aux_dir + "/", version)) {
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
void DeleteCache(const std::string& catalog_dir, std::ostream& out) {
  const base::CacheDeletion deletion = base::DeleteCatalogCaches(catalog_dir);
  for (const std::string& failure : deletion.failures) {
    out << kMessagePrefix << "catalog cache not deleted: " << failure << "\n";
  }
}

}  // namespace

int WriteTemplate(const ParDatabase& db, const TemplateJob& job, std::ostream& out) {
  const std::string base_name = ParBaseName(job.par_file);
  const DescribedVersion described = DescribeVersion(db, job.par_file);
  if (!described) {
    out << kMessagePrefix << described.Message() << "\n";
    return -2;
  }
  const DeviceVersion& version = described.version;
  CKoXml doc("version='1.0' encoding='UTF-8'");
  if (const int built = BuildTemplateDocument(db, base_name, version, &doc); built != 0) {
    return built;
  }

  const std::string catalog_dir = CatalogDirectory(job.tools_root);
  Destination destination = ClassifyDestination(job.destination, base_name);
  // Without the root every catalog path below would quietly start at the top
  // of the file system; the run goes on as before, but the user learns why.
  const bool uses_tools_root = destination.kind == DestinationKind::kConfigFile ||
                               !job.zte_folder.empty() || job.delete_cache;
  if (job.tools_root.empty() && uses_tools_root && destination.kind != DestinationKind::kInvalid) {
    out << kMessagePrefix << base::ToolsRootUnsetMessage() << "; the catalog folder is taken as "
        << catalog_dir << "\n";
  }
  std::string eds_tool;
  switch (destination.kind) {
    case DestinationKind::kFolder:
    case DestinationKind::kTemplateFile:
      break;
    case DestinationKind::kConfigFile: {
      out << "Using XML config file " << destination.path_name << "\n";
      const ConversionConfigResult config =
          ReadConversionConfig(destination.path_name, version.name, version.text);
      if (!config.ok) {
        out << "Fatal Error: can not load XML config file !\n"
            << kMessagePrefix << config.Message() << "\n";
        return kConfigNotLoaded;
      }
      MergeAuxiliaryFile(catalog_dir, config.config.aux_dir, version, &doc, out);
      destination.output_folder = ConfigOutputFolder(catalog_dir, config.config.output_dir);
      destination.output_file = destination.output_folder + base_name + ".ztt";
      eds_tool = config.config.eds_tool;
      break;
    }
    case DestinationKind::kInvalid:
      out << "\nInvalid destination specified\n"
          << InvalidDestinationReason(job.destination) << "\n";
      return -2;
  }

  out << "Output dir is " << destination.output_folder << "\n";
  if (const KoXmlRetc stored = doc.Store(destination.output_file); stored != kKoXmlOk) {
    out << kMessagePrefix << doc.LastError() << "\n";
    return stored;
  }
  out << "ZTT saved as  " << destination.output_file << "\n";

  const FollowUpInput follow_up{job.tools_root,
                                catalog_dir,
                                CPath::Native(job.par_file, false, true).PathName(),
                                base_name,
                                destination.output_folder,
                                destination.output_file,
                                version.name};
  if (!eds_tool.empty()) RunEdsSteps(follow_up, eds_tool, out);
  if (!job.zte_folder.empty()) RunConfigurationStep(follow_up, job.zte_folder, out);
  if (job.delete_cache) DeleteCache(catalog_dir, out);
  return 0;
}

}  // namespace par2ztt
