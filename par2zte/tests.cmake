# Tests of par2zte. The program tests start the built par2zte (and par2ztt
# for the chain through both converters) as real child processes.
dt_add_test(par2zte_test
  SOURCES
    child_process.cc
    configuration_writer_test.cc
    console_prompt_test.cc
    find_template_test.cc
    program_test.cc
    prompt_choice_test.cc
    prompt_test.cc
    run_par2zte_test.cc
    test_support.cc
  LIBS par2zte_core)
# The chain test runs the real par2ztt too.
add_dependencies(par2zte_test par2zte par2ztt)
target_compile_definitions(par2zte_test PRIVATE
  PAR2ZTE_BINARY="$<TARGET_FILE:par2zte>"
  PAR2ZTT_BINARY="$<TARGET_FILE:par2ztt>")
