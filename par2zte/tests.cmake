# Tests of par2zte. The program tests start the built par2zte (and par2ztt
# for the chain through both converters) as real child processes.
dt_add_test(par2zte_test
  SOURCES
    prompt_test.cc
    console_prompt_test.cc
    prompt_choice_test.cc
  LIBS par2zte_core)
