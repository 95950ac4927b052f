# The floors of src/, lowest first, and what each folder may include besides itself.
# A folder uses only folders listed before it; the subsystems above forms keep one order
# among themselves (masters before trading, trading before settlement, ...), so there is no cycle.
set(QUEL_FLOORS data widgets stock documents transfer ui forms printing
                masters security config trading settlement reports shell app)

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
