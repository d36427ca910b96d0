-- Rows the logistics, mortuary and medical-records tests add to the demo hospital's: what its documents
-- must print when the data is odd (keys 1709xxxx and ids 17009x).

-- A product whose name holds ZPL's command characters, and a patient's prescription of two drugs
-- in May: one with a usage note that holds a line end, one with no directions and no note; the
-- patient has no birth date.
insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk, kdproduk, keterangan, objectsatuanstandarfk) values
    (170091, 21, 'Salep ^Mata~ 5 g', 5, 'OBT-17091', 'Untuk mata ~ kiri ^ kanan', 170003);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, objectruanganfk, objectkelasfk, objectpegawaifk) values
    ('17APD091', '17PD0003', '2026-12-01 09:00:00', 170004, 1, 170004);
insert into strukresep_t (norec, noresep, tglresep) values ('17RS0091', 'R/2605/17091', '2026-05-02 08:05:00');
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, strukresepfk, aturanpakai, keteranganpakai2, isobat) values
    ('17PP0091', '17APD091', 170091, 1, '17RS0091', '2 x sehari', E'Oles tipis\r\npada mata', true),
    ('17PP0092', '17APD091', 170003, 1, '17RS0091', null, null, true);

-- Receipts whose totals the words cannot spell: one of 16 digits, one below zero.
insert into strukpelayanan_t (norec, nostruk, tglstruk, tglfaktur, objectruanganfk, objectrekananfk) values
    ('17SP0091', 'RS/2612/17091', '2026-12-20 09:00:00', '2026-12-20 00:00:00', 50, 170001),
    ('17SP0092', 'RS/2612/17092', '2026-12-20 10:00:00', '2026-12-20 00:00:00', 50, 170001);
insert into strukpelayanandetail_t (norec, nostrukfk, objectprodukfk, qtyproduk, hargasatuan, persendiscount, persenppn,
                                    objectsatuanstandarfk) values
    ('17SPD091', '17SP0091', 170001, 1, 1000000000000000, 0, 0, 170001),
    ('17SPD092', '17SP0092', 170001, -1, 1000, 0, 0, 170001);

-- A room without a code, an issue from the main store to it, and a purchase order signed by an
-- employee whose name is not recorded.
insert into ruangan_m (id, kdprofile, namaruangan, objectdepartemenfk) values (170091, 21, 'Ruang Tanpa Kode', 16);
insert into strukkirim_t (norec, nokirim, tglkirim, objectruanganasalfk, objectruangantujuanfk, jenispermintaanfk,
                          objectkelompoktransaksifk) values
    ('17SK0091', 'KRM/2612/17091', '2026-12-20 10:00:00', 50, 170091, 2, 34);
insert into kirimproduk_t (norec, nokirimfk, objectprodukfk, qtyproduk, qtyorder, hargasatuan, objectsatuanstandarfk) values
    ('17KP0091', '17SK0091', 170002, 2, 2, 1250, 170001);
insert into strukorder_t (norec, noorder, noorderintern, tglorder, nourutlogin, objectpegawaispkfk, objectpegawaiorderfk,
                          objectpegawaihpsfk, objectpetugasfk) values
    ('17SO0091', 'PO/2612/17091', 'USL/17091/XII/2026', '2026-12-20 08:00:00', null, 170007, 170007, 170007, 170007);

-- A closing of January 2025 whose one recap row names no room.
insert into strukclosing_t (norec, statusenabled, tglclosing) values ('17SC0091', true, '2025-01-31 23:00:00');
insert into rekappersediaan_t (norec, produkfk, objectruanganfk, strukclosingfk, bawal, bakhir) values
    ('17RP0091', 170001, null, '17SC0091', 1, 1);

-- A request for the body of a patient whose registration has no date of death, made by someone
-- whose sex is not recorded.
insert into suratpermohonanjenazah_t (norec, pasiendaftarfk, penanggungjawab, objectjeniskelaminfk, covid, noncovid) values
    ('17SJ0091', '17PD0003', 'Rahmat', null, true, true);

-- An inpatient resume of a stay with no doctor in charge and no author: nobody signs it.
insert into resumemedis_t (norec, statusenabled, keteranganlainnya, noregistrasifk, pegawaifk, diagnosisawal,
                           kondisiwaktukeluar, pengobatandilanjutkan, pemeriksaanfisik) values
    ('17RM0091', true, 'RawatInap', '17APD091', null, 'Observasi', 'sembuh', 'RS Lain ', '1, 3');
