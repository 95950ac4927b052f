# The floors of src/, lowest first: the one list of them. The README's layout table shows the
# same numbers, and the floor check (cmake/CheckFloors.cmake) holds the table and every list of
# uses below to them.
set(QUEL_FLOOR_1 data widgets)
set(QUEL_FLOOR_2 stock documents ui)
set(QUEL_FLOOR_3 transfer forms printing)
# The subsystems. Among them a folder uses only those listed before it (masters before trading,
# trading before settlement, ...), so there is no cycle.
set(QUEL_FLOOR_4 masters security config trading settlement reports)
set(QUEL_FLOOR_5 shell)
set(QUEL_FLOOR_6 app)

set(QUEL_FLOORS "")
foreach(number RANGE 1 6)
  foreach(folder ${QUEL_FLOOR_${number}})
    set(QUEL_FLOOR_OF_${folder} ${number})
    list(APPEND QUEL_FLOORS ${folder})
  endforeach()
endforeach()

# What each folder may include besides itself: folders on lower floors, or listed before it on
# its own floor.
set(QUEL_FLOOR_USES_data "")
set(QUEL_FLOOR_USES_widgets "")
set(QUEL_FLOOR_USES_stock data)
# What a document or payment is and does, without a window: types, values, the services that
# load, save and remove them.
set(QUEL_FLOOR_USES_documents data)
# Files in and out of the data file (CSV, backup, restore): no windows, so the command line and
# the windows share it.
set(QUEL_FLOOR_USES_transfer data stock documents)
set(QUEL_FLOOR_USES_ui data widgets)
set(QUEL_FLOOR_USES_forms data widgets ui)
set(QUEL_FLOOR_USES_printing data widgets ui)
set(QUEL_FLOOR_USES_masters data widgets stock documents ui forms printing)
set(QUEL_FLOOR_USES_security data widgets ui forms)
set(QUEL_FLOOR_USES_config data widgets documents ui forms)
set(QUEL_FLOOR_USES_trading data widgets stock documents ui forms printing masters)
set(QUEL_FLOOR_USES_settlement data widgets stock documents ui forms printing masters trading)
set(QUEL_FLOOR_USES_reports data widgets stock documents ui forms printing masters trading settlement)
set(QUEL_FLOOR_USES_shell data widgets stock documents transfer ui forms printing masters security config trading
                          settlement reports)
set(QUEL_FLOOR_USES_app data widgets stock documents transfer ui forms printing masters security config trading
                        settlement reports shell)
