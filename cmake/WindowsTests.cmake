# Which tests the Windows build leaves out, each with why. The test files run
# on both systems wherever they can (what a test asks of the system goes
# through testing/system.h, a case that cannot run on Windows skips there
# with its reason); these few still need POSIX or programs of the Linux
# build machine throughout and are left out of the Windows test binaries.

set(DT_WINDOWS_LEFT_OUT_TEST_SOURCES
  # /bin/sh scripts as children and /proc for the end of a grandchild; the
  # Windows runner has its own tests with a built child (process_runner_win32_test.cc).
  base/process_runner_test.cc
  # Starts kld58-sim, which needs the drive line (no Windows twin yet).
  downloader/kld58_sim_test.cc)

# dt_windows_test_sources(OUT sources...): `sources` (relative to the
# current source folder) without those left out above.
function(dt_windows_test_sources out)
  set(kept)
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    if(NOT relative IN_LIST DT_WINDOWS_LEFT_OUT_TEST_SOURCES)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Single tests left out of a Windows test binary, as GoogleTest patterns in
# DT_WINDOWS_SKIPPED_<binary>, each with why.

set(DT_WINDOWS_SKIPPED_testkit_test
  # Stand-ins of programs, and the children the interactive runner talks
  # with, are /bin/sh scripts.
  ScratchDir.StandInRecordsItsArgumentsAndExits
  InteractiveProcess.*)

set(DT_WINDOWS_SKIPPED_base_test
  # XmlProblems runs xmllint, a program of the Linux build machine.
  XmlSafeText.StoredDocumentStaysWellFormed
  # The expected paths are written with "/", the prompts answer with the
  # system's separator ("\\" on Windows).
  ConsolePathTest.*
  # Wine cannot send console control events (GenerateConsoleCtrlEvent fails
  # without a console, and with one too); scripts/test-windows.sh shows the
  # handler at work with the Ctrl+C Wine makes of a SIGINT.
  ProcessRunnerChild.InterruptRemovesTheGuardedFile)

# The expected paths are written with "/"; the command uses "\\" on Windows.
set(DT_WINDOWS_SKIPPED_frontend_test ConverterCommand.ProgramBelowTheToolsRoot)

# CPath splits and joins with the system's separator; the expectations are
# the POSIX strings.
set(DT_WINDOWS_SKIPPED_outside_test CPath.*)

# par-info's test compares the usage text with a POSIX program name and
# its "/dev/null" case.
set(DT_WINDOWS_SKIPPED_pardb_test
  ParInfoProgram.HelpWrongCallsAndFiles
  # The memory cap is set in a forked child (RunProgramWithMemoryCap).
  ParInfoProgram.HugeFilesAreRefusedWithoutReadingThem
  ParInfoProgram.OutOfMemoryIsReported)

set(DT_WINDOWS_SKIPPED_par2ztt_test
  # Stand-ins for par2zte, the EDS tool and ZT_Net are /bin/sh scripts.
  ConvertParFileTest.*
  RunEdsSteps.VersionNameWithTheFieldSeparatorDoesNotReachZtNet
  # Expected paths with "/" and a backslash that is part of a name on POSIX
  # but a separator on Windows.
  ClassifyDestination.*
  ParFileName.ExtensionIsCaseSensitiveAndBaseNameDropsEveryOccurrence)

set(DT_WINDOWS_SKIPPED_par2zte_test
  # The template reference is written with the system's separator; the
  # expectations hold "/" (the chain in scripts/test-windows.sh compares
  # the files with the separators made alike).
  RunPar2zteTest.WritesNextToTheParameterFileOrToTheGivenOutput
  RunPar2zteTest.FailedConversionEndsWithExitCode3
  ProgramTest.WritesTheConfiguration
  FindTemplateTest.LookupMissesWarnAndAsk
  FindTemplateTest.TemplatePathGivesItsCatalogReference
  FindTemplateTest.AnswersToTheQuestion
  FindTemplateTest.TemplateQuestionOnATerminal
  # XmlProblems runs xmllint, a program of the Linux build machine.
  RunPar2zteTest.TemplateNameThatIsNoUtf8KeepsTheConfigurationWellFormed
  # Needs a Qt platform and DISPLAY, and a symbolic link to par2ztt.
  ProgramTest.WithoutAnyoneToAskTheRunIsCancelledAndTheOutputKept
  ProgramTest.Par2zttRunsPar2zteAfterWritingTheTemplate)

set(DT_WINDOWS_SKIPPED_devicecatalog_core_test
  # XmlProblems runs xmllint, a program of the Linux build machine.
  CatalogEncoding.EveryEncodingGivesTheSameEntry
  # Names of bytes that are no UTF-8 and with control characters: Windows
  # file names are UTF-16 and hold no control characters.
  CatalogEncoding.NamesThatAreNoUtf8KeepTheCacheWellFormed)

# strace, which counts the stat calls of a reload, is a program of the Linux
# build machine.
set(DT_WINDOWS_SKIPPED_devicecatalog_interface_test DevicecatalogTool.ReloadExaminesEachFileOnce)

set(DT_WINDOWS_SKIPPED_downloader_protocol_test
  # Reads "/dev/zero", a POSIX device.
  DownloadFileTest.MissingFileFolderOrDeviceFailsAndLeavesTheFileAlone
  # srec_cat is a program of the Linux build machine.
  SRecordReaderTest.ReadsWhatSrecCatWrites)
