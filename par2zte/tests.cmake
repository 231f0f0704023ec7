# Tests of par2zte. The program tests start the built par2zte (and par2ztt
# for the chain through both converters) as real child processes.
dt_add_test(par2zte_test
  SOURCES
    console_prompt_test.cc
    configuration_writer_test.cc
    find_template_test.cc
    prompt_choice_test.cc
    prompt_test.cc
    test_support.cc
  LIBS par2zte_core)
