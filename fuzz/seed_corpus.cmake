# The seed corpus list: which of the repository's files seed each fuzz target. Run at build time
# (cmake -DSOURCE_DIR=... -DOUT=... -P seed_corpus.cmake), so the seeds follow the files and no
# copy of them is kept in the repository.
#   scene_loader: every shipped scene, and for each shipped template a small scene that places it;
#   input_script: every input file of the scenes, the level solutions and the tests;
#   store_open:   written by fuzz_store_seeds (database files as the game writes them), not here.
foreach(target scene_loader input_script)
  file(REMOVE_RECURSE ${OUT}/${target})
  file(MAKE_DIRECTORY ${OUT}/${target})
endforeach()

file(GLOB scenes ${SOURCE_DIR}/assets/scenes/*.json)
file(COPY ${scenes} DESTINATION ${OUT}/scene_loader)
file(GLOB templates ${SOURCE_DIR}/assets/templates/*.json)
foreach(template ${templates})
  get_filename_component(name ${template} NAME_WE)
  file(WRITE ${OUT}/scene_loader/placed_${name}.json
       "{\"objects\": [\n"
       "  {\"name\": \"Main Camera\", \"tag\": \"MainCamera\", \"position\": [0, 0, -10],\n"
       "   \"components\": [{\"class\": \"Camera\", \"orthographicSize\": 5}]},\n"
       "  {\"template\": \"${name}\", \"name\": \"${name}\", \"position\": [1, 2]}\n"
       "]}\n")
endforeach()

file(GLOB inputs ${SOURCE_DIR}/assets/scenes/*.input ${SOURCE_DIR}/tests/solutions/*.input
     ${SOURCE_DIR}/tests/data/*.input)
file(COPY ${inputs} DESTINATION ${OUT}/input_script)
